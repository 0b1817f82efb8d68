// Start-up as the sysop meets it: the real binary in a directory with a
// crafted BRINDLEW.CFG, its standard output compared byte for byte (UTF-8).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::TestBbs;

// Checks how far a run gets before it gives up, and what it prints on the way: settings file
// first, then CONFIG.DAT, then the command line or the terminal. Each test lays out a TestBbs,
// writes its settings and starts the program through run(), which makes the run directory the
// working directory. Refusals with exit code 1 go through endsWithError, which compares the whole
// output; the runs that get further are checked by exit code and by parts of the text. The two
// bytes C3 9F are the UTF-8 form of one character.
const std::string kBanner = "\nBrindlewicket version 0.25\xC3\x9F\n\n\n";
const std::string kExiting = "Exiting with error-level 1...\n";

// The run ended with exit code 1 and printed the banner, `message` and the
// closing line, nothing else.
::testing::AssertionResult endsWithError(const bw::test::RunResult& result, const std::string& message) {
    if (result.exitCode != 1) return ::testing::AssertionFailure() << "exit code " << result.exitCode;
    // The match is exact, so a stray line or a missing newline fails too; `message` has to bring
    // its own final newline, as the closing line follows directly.
    if (result.output != kBanner + message + kExiting) return ::testing::AssertionFailure() << result.output;
    return ::testing::AssertionSuccess();
}

// Without arguments this asks for the interactive manager, which has no terminal here; tests that
// want to get past that point pass a command word such as FileList.
bw::test::RunResult run(const TestBbs& bbs, const std::vector<std::string>& arguments = {}) {
    bw::test::RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    options.timeoutSeconds = 30;
    return bw::test::runBinary(arguments, options);
}

TEST(Startup, MissingSettingsFile) {
    TestBbs bbs;
    bbs.writeAreas({});
    // The empty argument list shows the order of the checks: the missing settings are reported,
    // not the missing terminal.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"FileList"}}) {
        auto result = run(bbs, arguments);
        EXPECT_TRUE(endsWithError(result, "Unable to find the configuration file BRINDLEW.CFG.\n"));
    }
}

TEST(Startup, LoraConfigNamingNoFile) {
    TestBbs bbs;
    bbs.writeAreas({});
    const std::string error = "Error reading BRINDLEW.CFG -> Keyword LoraConfig";
    // Four ways for the path to lead nowhere: a mapped drive without the file, a drive with no
    // Drive line, a Drive line that comes too late, and a directory in place of the file.
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"Drive C: " + bbs.driveC(), "LoraConfig C:\\LORA\\NOSUCH.DAT"},
         error + " (line 2)\nC:\\LORA\\NOSUCH.DAT (" + bbs.driveC() + "/LORA/NOSUCH.DAT): No such file or directory\n"},
        {{"LoraConfig X:\\LORA\\CONFIG.DAT"},
         error + " (line 1)\nX:\\LORA\\CONFIG.DAT: drive X: has no Drive line before line 1; add one above it, as "
                 "in \"Drive X: /srv/bbs/x\"\n"},
        {{"LoraConfig C:\\LORA\\CONFIG.DAT", "Drive C: " + bbs.driveC()},  // drive named too late
         error + " (line 1)\nC:\\LORA\\CONFIG.DAT: drive C: has no Drive line before line 1 (the Drive line for "
                 "C: is line 2: move it above line 1)\n"},
        {{"Drive C: " + bbs.driveC(), "LoraConfig C:\\LORA"},  // a directory
         error + " (line 2)\nC:\\LORA (" + bbs.driveC() + "/LORA): a directory, not a file\n"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        for (const auto& line : c.lines) bytes += line + "\r\n";
        bbs.writeSettingsRaw(bytes);
        auto result = run(bbs, {"FileList"});
        EXPECT_TRUE(endsWithError(result, c.message)) << bytes;
    }
}

TEST(Startup, ConfigMissingAtTheDefaultPath) {
    TestBbs bbs;
    // No LoraConfig line, so the default path C:\LORA\CONFIG.DAT is tried. writeAreas is left out
    // on purpose of the second half, which needs that file to be absent.
    bbs.writeSettingsRaw("; nothing but a comment\r\nNoDesc -\r\n");
    auto result = run(bbs, {"FileList"});
    EXPECT_TRUE(endsWithError(result,
                              "Unable to find C:\\LORA\\CONFIG.DAT: drive C: has no Drive line in BRINDLEW.CFG\n"
                              "Please correct this by using the 'LoraConfig' option in BRINDLEW.CFG\n"));
    // Mapped, but nothing there.
    bbs.writeSettingsRaw("Drive C: " + bbs.driveC() + "\r\n");
    result = run(bbs);
    EXPECT_TRUE(endsWithError(result, "Unable to find C:\\LORA\\CONFIG.DAT (" + bbs.driveC() +
                                          "/LORA/CONFIG.DAT): No such file or directory\n"
                                          "Please correct this by using the 'LoraConfig' option in BRINDLEW.CFG\n"));
}

TEST(Startup, TooLongValuesAreRefused) {
    TestBbs bbs;
    bbs.writeAreas({});
    // The 80-character values are one past the limit of 79, yet their lines stay under 100 (9 + 80
    // = 89 for JPG-View), so the value check is what answers. The AllFilesList line has 13 + 3 +
    // 97 = 113 characters and meets the line check.
    const std::pair<std::string, std::string> cases[] = {
        {"ZIP zip-with-a-long-name", "Keyword ZIP (line 3): the program name is longer than 12 characters\n"},
        {"JPG-View " + std::string(80, 'v'), "Keyword JPG-View (line 3): the value is longer than 79 characters\n"},
        {"ArchiveShell " + std::string(80, 's'),
         "Keyword ArchiveShell (line 3): the value is longer than 79 characters\n"},
        // Past the 100 characters in which a line is read, a path would be cut: refused as well.
        {"AllFilesList C:\\" + std::string(97, 'A'),
         "Keyword AllFilesList (line 3): the line is longer than 100 characters\n"},
    };
    for (const auto& [line, message] : cases) {
        bbs.writeSettings({line});
        auto result = run(bbs, {"FileList"});
        EXPECT_TRUE(endsWithError(result, "Error reading BRINDLEW.CFG -> " + message)) << line;
    }
}

TEST(Startup, GoodSettingsReachTheCommandLineMode) {
    TestBbs bbs;
    bbs.writeAreas({});
    bbs.writeSettings({"NoDesc -", "ShowAvatar Yes"});
    // A packer the settings do not name: a usage error only the settings can
    // tell, with the conventional exit code 2.
    auto result = run(bbs, {"FileList", "CD", "Compress:ZIP"});
    EXPECT_EQ(result.exitCode, 2) << result.output;
    // rfind with position 0 matches at the very start or not at all, so this asks whether the
    // output begins with the banner.
    ASSERT_EQ(result.output.rfind(kBanner, 0), 0u) << result.output;
    // A usage error ends without the closing line that the exit code 1 refusals print.
    EXPECT_EQ(result.output.find("Exiting with error-level"), std::string::npos) << result.output;
}

TEST(Startup, SettingsFileNameInAnyCase) {
    TestBbs bbs;
    bbs.writeAreas({});
    // The bad ZIP value is the proof that the file was read: had the lower-case name been missed,
    // the message would be the one for a missing settings file.
    bbs.writeSettings({"ZIP much-too-long-a-name"});
    std::filesystem::rename(bbs.runDirectory() + "/BRINDLEW.CFG", bbs.runDirectory() + "/brindlew.cfg");
    auto result = run(bbs, {"FileList"});
    EXPECT_TRUE(endsWithError(result, "Error reading BRINDLEW.CFG -> Keyword ZIP (line 3): the program name is "
                                      "longer than 12 characters\n"));
}

TEST(Startup, InteractiveRunNeedsATerminal) {
    TestBbs bbs;
    bbs.writeAreas({});
    // Settings and areas are in order here, so the terminal is the one thing left to refuse.
    bbs.writeSettings();
    auto result = run(bbs);
    EXPECT_TRUE(endsWithError(result, "Brindlewicket needs a terminal for the interactive manager.\n"));
}

TEST(Startup, HelpWithoutATerminalPrintsItsTopics) {
    TestBbs bbs;
    bbs.writeAreas({});
    bbs.writeSettings();
    // The topics come from a help file in the run directory; without it the check for "could not
    // be read" below would have nothing good to look at.
    bw::test::installHelpFile(bbs.runDirectory());
    // Unlike a run without arguments, Help succeeds with no terminal, and the word counts in any
    // mix of case.
    for (const std::string word : {"Help", "hELP"}) {
        auto result = run(bbs, {word});
        EXPECT_EQ(result.exitCode, 0) << word;
        ASSERT_EQ(result.output.rfind(kBanner, 0), 0u) << result.output;
        // The command-line help and the closing topic, as plain text.
        EXPECT_GT(result.output.size(), kBanner.size() + 100) << result.output;
        EXPECT_EQ(result.output.find("could not be read"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find('\x1B'), std::string::npos) << "no terminal control in plain help";
    }
}

}  // namespace
