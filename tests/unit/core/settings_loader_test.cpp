/*
 * Tests the reading of BRINDLEW.CFG at two levels. The SettingsLine and LoraConfigLine cases hand
 * single lines to applySettingsLine and check the settings that change, or the reason for a
 * refusal. The SettingsFile cases write a whole file and run loadSettings, which prints a banner,
 * starts from default settings, applies the lines in order and stops at the first refused one.
 * Order matters, because a LoraConfig line looks for its file at once and needs the Drive line for
 * its letter before it. The SettingsFile cases compare output word for word, so new wording in the
 * loader breaks them.
 */
#include "core/settings_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw {
namespace {

// Printed at the start of a load even when the settings file is missing, so each expected output
// begins with it.
const std::string kBanner = "\nBrindlewicket version 0.25\xE1\n\n\n";

// Applies the lines in order to one Settings, so a later line works on what earlier ones left. A
// refused line is reported but does not stop the rest: ASSERT_TRUE needs a function returning
// void, and this one returns the settings.
Settings apply(const std::vector<std::string>& lines) {
    Settings settings;
    for (const std::string& line : lines) {
        const platform::Result<> applied = applySettingsLine(settings, line);
        EXPECT_TRUE(applied) << line << ": " << applied.reason();
    }
    return settings;
}

// Lines that must leave every setting at its default.
TEST(SettingsLine, IgnoredLinesChangeNothing) {
    // The keyword is the text before the first blank, compared whole. NoDesc followed by a tab has
    // no blank and thus no keyword, " NoDesc -" has an empty one, and LoraConfigX is not taken for
    // LoraConfig.
    const std::vector<std::string> lines = {
        "",
        ";LoraConfig X:\\NOWHERE\\CONFIG.DAT",
        "; NoDesc commented out",
        "NoDesc",                  // no blank: no keyword
        "NoDesc\t-",               // a tab does not separate
        " NoDesc -",               // empty keyword
        "Unknown value",
        "CompressLists 1",
        "LoraConfigX C:\\X",
    };
    for (const std::string& line : lines) {
        Settings settings;
        const platform::Result<> applied = applySettingsLine(settings, line);
        EXPECT_TRUE(applied) << line;
        Settings defaults;
        EXPECT_EQ(settings.noDescription, defaults.noDescription) << line;
        EXPECT_EQ(settings.configPath, defaults.configPath) << line;
        EXPECT_EQ(settings.bbsDirectory, defaults.bbsDirectory) << line;
        EXPECT_TRUE(applied.reason().empty()) << line;
    }
}

TEST(SettingsLine, Colours) {
    struct Case {
        std::string line;
        int foreground, background;
    };
    // Numbers are read up to the first character that does not belong: 14x gives 14, +2 gives 2,
    // and x gives 0. A second number that is absent differs from one that is unreadable: "12"
    // keeps background 1, "x y" sets it to 0.
    const Case cases[] = {
        {"DefaultColor    15   1", 15, 1},
        {"defaultcolor 7 0", 7, 0},
        {"DefaultColor 12", 12, 1},      // one number keeps the default background
        {"DefaultColor 12   ", 12, 1},   // blanks without a second number too
        {"DefaultColor x y", 0, 0},
        {"DefaultColor -3 +2", -3, 2},
        {"DefaultColor 14x 2y", 14, 2},
        {"DefaultColor 142 9", 142, 9},  // the console masks the bits, not the reader
    };
    for (const Case& c : cases) {
        Settings settings = apply({c.line});
        EXPECT_EQ(settings.defaultColor.foreground, c.foreground) << c.line;
        EXPECT_EQ(settings.defaultColor.background, c.background) << c.line;
    }
    Settings settings = apply({"BarColor 1", "PopupColor 2"});
    EXPECT_EQ(settings.barColor.foreground, 1);
    EXPECT_EQ(settings.barColor.background, 3);
    EXPECT_EQ(settings.popupColor.foreground, 2);
    EXPECT_EQ(settings.popupColor.background, 4);
    // A repeated line with one number gives the default background, not the earlier one.
    settings = apply({"PopupColor 1 2", "PopupColor 3"});
    EXPECT_EQ(settings.popupColor.foreground, 3);
    EXPECT_EQ(settings.popupColor.background, 4);
}

TEST(SettingsLine, NoDescription) {
    // Blanks before the value are skipped, those after it are kept, and a semicolon inside it does
    // not start a comment.
    EXPECT_EQ(apply({"NoDesc  -"}).noDescription, "-");
    EXPECT_EQ(apply({"NoDesc a;b ; c  "}).noDescription, "a;b ; c  ");
    EXPECT_EQ(apply({"NoDesc " + std::string(44, 'x')}).noDescription, std::string(44, 'x'));
    // 46 characters are cut to 44 without an error, unlike the paths and program names, which are
    // refused when too long.
    EXPECT_EQ(apply({"NoDesc " + std::string(44, 'x') + "yz"}).noDescription, std::string(44, 'x'));
    EXPECT_EQ(apply({"NoDesc one", "NODESC two"}).noDescription, "two");
}

TEST(SettingsLine, ShowAvatar) {
    // Only the first three letters count, in either case: Yesterday turns it on, Ye does not.
    const std::pair<std::string, bool> cases[] = {
        {"ShowAvatar yes", true}, {"ShowAvatar YES", true}, {"ShowAvatar Yesterday", true},
        {"ShowAvatar No", false}, {"ShowAvatar Ye", false}, {"ShowAvatar  y", false},
        {"ShowAvatar 1", false},
    };
    for (const auto& [line, on] : cases) EXPECT_EQ(apply({line}).showAvatar, on) << line;
    // Anything but Yes leaves an earlier Yes in place.
    EXPECT_TRUE(apply({"ShowAvatar Yes", "ShowAvatar No"}).showAvatar);
}

TEST(SettingsLine, MaxLevel) {
    // A value that starts with a level name gives that level, so Sysops is 176 and Privileged the
    // same 96 as Privil. Anything else is read as a number: the shortened Norm gives 0, 12abc
    // gives 12, and 99999999999 stops at 2147483647.
    const std::pair<std::string, int> cases[] = {
        {"Normal", 64},      {"100", 100},        {"0", 0},         {"Nonsense", 0},
        {"sysop", 176},      {"Twit", 16},        {"Disgraced", 32}, {"limited", 48},
        {"Worthy", 80},      {"Privil", 96},      {"Privileged", 96}, {"Favored", 112},
        {"Extra", 128},      {"Clerk", 144},      {"Asstsysop", 160}, {"Hidden", 192},
        {"Norm", 0},         {"Sysops", 176},     {"-5", -5},       {"12abc", 12},
        {"", 0},             {"99999999999", 2147483647},
    };
    for (const auto& [value, level] : cases) {
        EXPECT_EQ(apply({"MaxLevel " + value}).maxLevel, level) << value;
    }
}

TEST(SettingsLine, NumbersAndLists) {
    Settings settings = apply({"NewFilesDays 7", "AllFilesList c:\\files\\allfiles.txt",
                               "NewFilesList   d:/lists/new.txt "});
    EXPECT_EQ(settings.newFilesDays, 7);
    // List paths are upper-cased but keep their slashes and trailing blanks; the commands for
    // JPG-View and ArchiveShell keep their case.
    EXPECT_EQ(settings.allFilesList, "C:\\FILES\\ALLFILES.TXT");
    EXPECT_EQ(settings.newFilesList, "D:/LISTS/NEW.TXT ");
    EXPECT_EQ(apply({"NewFilesDays abc"}).newFilesDays, 0);
    EXPECT_EQ(apply({"NewFilesDays -2"}).newFilesDays, -2);
    EXPECT_EQ(apply({"AllFilesList " + std::string(99, 'a')}).allFilesList, std::string(99, 'A'));
    EXPECT_EQ(apply({"JPG-View " + std::string(79, 'v')}).jpgView, std::string(79, 'v'));
    EXPECT_EQ(apply({"ArchiveShell shell.cmd /x"}).archiveShell, "shell.cmd /x");
    EXPECT_EQ(apply({"jpg-view  pmview.exe"}).jpgView, "pmview.exe");
}

TEST(SettingsLine, Archivers) {
    struct Case {
        std::string keyword;
        int row;
        std::string type;
        std::string signature;
    };
    // unZIP and ZIP share type and signature but fill separate rows, so setting one leaves the
    // other without a program.
    const Case cases[] = {
        {"unZIP", kRowUnzip, "ZIP", std::string("PK\x03\x04", 4)},
        {"ZIP", kRowZip, "ZIP", std::string("PK\x03\x04", 4)},
        {"ARJ", kRowArj, "ARJ", "\x60\xEA"},
        {"rar", kRowRar, "RAR", "Rar!"},
        {"Lzh", kRowLzh, "LZH", "-lh"},
    };
    for (const Case& c : cases) {
        Settings settings = apply({c.keyword + " prog.exe"});
        // Every row is looked at, not only the expected one. Type and signature are empty in the
        // others too: they arrive with the program and are not defaults.
        for (int row = 0; row < kArchiverRows; ++row) {
            const ArchiverEntry& entry = settings.archivers[static_cast<std::size_t>(row)];
            if (row == c.row) {
                EXPECT_EQ(entry.program, "prog.exe") << c.keyword;
                EXPECT_EQ(entry.type, c.type) << c.keyword;
                EXPECT_EQ(entry.signature, c.signature) << c.keyword;
            } else {
                EXPECT_TRUE(entry.program.empty() && entry.type.empty() && entry.signature.empty())
                    << c.keyword << " touched row " << row;
            }
        }
    }
    // A repeated keyword replaces the program; twelve characters still fit.
    Settings settings = apply({"ZIP zip", "ZIP abcdefghijkl"});
    EXPECT_EQ(settings.archivers[kRowZip].program, "abcdefghijkl");
}

TEST(SettingsLine, DriveLines) {
    struct Case {
        std::string value;
        char letter;
        std::string directory;
    };
    // The letter may be lower case, the colon may be missing, and after a colon no blank is
    // needed; the mapping is found under the upper-case letter.
    const Case good[] = {
        {"C: /srv/bbs/c", 'C', "/srv/bbs/c"},
        {"d   /srv/d", 'D', "/srv/d"},
        {"e:/srv/e", 'E', "/srv/e"},
        {"F:    relative/dir", 'F', "relative/dir"},
    };
    for (const Case& c : good) {
        Settings settings = apply({"Drive " + c.value});
        EXPECT_EQ(settings.drives.lookup(c.letter), c.directory) << c.value;
    }
    for (const std::string value : {"", "C:", "C:   ", "1: /x", "CD /x", ": /x"}) {
        Settings settings;
        const platform::Result<> applied = applySettingsLine(settings, "Drive " + value);
        EXPECT_FALSE(applied) << value;
        EXPECT_NE(applied.reason().find("Keyword Drive"), std::string::npos) << applied.reason();
    }
}

// Values that do not fit their field are refused with a message naming the keyword.
TEST(SettingsLine, TooLongValuesAreRefused) {
    // Each value is one character over its limit. The last two break different LoraConfig limits:
    // 3 + 97 = 100 for the whole path, and 3 + 76 + 1 = 80 for the directory part of a path that
    // is only 90 long.
    const std::pair<std::string, std::string> cases[] = {
        {"JPG-View", std::string(80, 'v')},
        {"ArchiveShell", std::string(80, 's')},
        {"AllFilesList", std::string(100, 'a')},
        {"NewFilesList", std::string(100, 'n')},
        {"ZIP", std::string(13, 'z')},
        {"unZIP", std::string(13, 'u')},
        {"ARJ", std::string(13, 'a')},
        {"RAR", std::string(13, 'r')},
        {"LZH", std::string(13, 'l')},
        {"LoraConfig", "C:\\" + std::string(97, 'L')},                       // 100 characters
        {"LoraConfig", "C:\\" + std::string(76, 'D') + "\\CONFIG.DAT"},     // directory part of 80
    };
    for (const auto& [keyword, value] : cases) {
        Settings settings;
        const platform::Result<> applied = applySettingsLine(settings, keyword + " " + value);
        EXPECT_FALSE(applied) << keyword;
        // rfind with position 0 asks whether the reason starts with this text. No drive C: is
        // mapped, yet the LoraConfig cases get the colon form of the message, so the length is
        // checked before the file is looked for.
        EXPECT_EQ(applied.reason().rfind("Error reading BRINDLEW.CFG -> Keyword " + keyword + ": ", 0), 0u)
            << applied.reason();
        EXPECT_EQ(applied.reason().back(), '\n');
        Settings defaults;
        EXPECT_EQ(settings.configPath, defaults.configPath);
        EXPECT_EQ(settings.bbsDirectory, defaults.bbsDirectory);
        EXPECT_TRUE(settings.jpgView.empty() && settings.archiveShell.empty());
        EXPECT_TRUE(settings.allFilesList.empty() && settings.newFilesList.empty());
        for (const ArchiverEntry& entry : settings.archivers) EXPECT_TRUE(entry.program.empty());
    }
}

// Settings with drive D: mapped to a temporary tree, since a LoraConfig line is accepted only when
// its file is found. The directories on disk are lower case while the settings hold upper case, so
// the matches below also rely on a search that ignores case.
class LoraConfigLine : public ::testing::Test {
protected:
    void SetUp() override {
        testbbs::writeFile(dir.file("bbs/config.dat"), "x");
        testbbs::makeDirectories(dir.file("bbs/sub.dir"));
        testbbs::makeDirectories(dir.file("deep/" + std::string(70, 'p')));
        testbbs::writeFile(dir.file("deep/" + std::string(70, 'p') + "/C.DAT"), "x");
        const platform::Result<> applied = applySettingsLine(settings, "Drive D: " + dir.path());
        ASSERT_TRUE(applied) << applied.reason();
    }
    test::TempDir dir;
    Settings settings;
};

TEST_F(LoraConfigLine, UpperCasedWithItsDirectory) {
    platform::Result<> applied = applySettingsLine(settings, "loraconfig d:\\bbs\\config.dat");
    ASSERT_TRUE(applied) << applied.reason();
    EXPECT_EQ(settings.configPath, "D:\\BBS\\CONFIG.DAT");
    EXPECT_EQ(settings.bbsDirectory, "D:\\BBS\\");
    applied = applySettingsLine(settings, "LoraConfig d:/bbs/config.dat");
    ASSERT_TRUE(applied) << applied.reason();
    EXPECT_EQ(settings.bbsDirectory, "D:/BBS/");
    // A directory part of exactly 79 characters fits.
    std::string deep = "D:\\DEEP\\" + std::string(70, 'P') + "\\";
    ASSERT_EQ(deep.size(), 79u);
    applied = applySettingsLine(settings, "LoraConfig " + deep + "c.dat");
    ASSERT_TRUE(applied) << applied.reason();
    EXPECT_EQ(settings.bbsDirectory, deep);
}

// The file is named with its DOS name, its host path and the reason; a line
// applied on its own has no line number to name.
TEST_F(LoraConfigLine, MustNameAnOrdinaryFile) {
    const std::string kError = "Error reading BRINDLEW.CFG -> Keyword LoraConfig\n";
    const std::string bbs = dir.file("bbs/");
    // The host path shows how far the search got: a found name appears as it is spelled on disk
    // (sub.dir), a name not found as it was asked for (MISSING.DAT). Without a mapped drive there
    // is no host path to show.
    const struct {
        std::string value;
        std::string why;
    } cases[] = {
        {"D:\\BBS\\MISSING.DAT", "D:\\BBS\\MISSING.DAT (" + bbs + "MISSING.DAT): No such file or directory"},
        {"D:\\BBS\\SUB.DIR", "D:\\BBS\\SUB.DIR (" + bbs + "sub.dir): a directory, not a file"},
        {"E:\\BBS\\CONFIG.DAT", "E:\\BBS\\CONFIG.DAT: drive E: has no Drive line in BRINDLEW.CFG"},
        // The trailing blank is part of the path.
        {"D:\\BBS\\CONFIG.DAT ", "D:\\BBS\\CONFIG.DAT  (" + bbs + "CONFIG.DAT ): No such file or directory"},
        {"", "no path is given"},
    };
    for (const auto& c : cases) {
        Settings copy = settings;
        const platform::Result<> applied = applySettingsLine(copy, "LoraConfig " + c.value);
        EXPECT_FALSE(applied) << c.value;
        EXPECT_EQ(applied.reason(), kError + c.why + "\n") << c.value;
    }
}

// Whole files: the banner, the line reading, the order of the checks.
class SettingsFile : public ::testing::Test {
protected:
    void write(const std::string& bytes) { testbbs::writeFile(dir.file("BRINDLEW.CFG"), bytes); }
    // 0 when the run goes on, 1 when it ends with error-level 1.
    int load() {
        output.clear();
        return loadSettings(settings, dir.file("BRINDLEW.CFG"), &output) ? 0 : 1;
    }
    std::string driveLine() const { return "Drive C: " + dir.file("c") + "\r\n"; }
    test::TempDir dir;
    Settings settings;
    std::string output;
};

TEST_F(SettingsFile, Missing) {
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Unable to find the configuration file BRINDLEW.CFG.\n");
}

TEST_F(SettingsFile, EmptyLooksForTheDefaultConfig) {
    write("");
    EXPECT_EQ(load(), 1);
    // Without a LoraConfig line the default C:\LORA\CONFIG.DAT is looked for, and a failure has
    // its own wording, which points to the option instead of a line number.
    EXPECT_EQ(output, kBanner +
                          "Unable to find C:\\LORA\\CONFIG.DAT: drive C: has no Drive line in BRINDLEW.CFG\n"
                          "Please correct this by using the 'LoraConfig' option in BRINDLEW.CFG\n");
    EXPECT_EQ(settings.configPath, "C:\\LORA\\CONFIG.DAT");
    EXPECT_EQ(settings.noDescription, "<No description available>");
}

TEST_F(SettingsFile, DefaultConfigThroughADrive) {
    std::string config;
    // The bytes run from 0 to 250 over and over, NUL and 0x1A among them. The load accepts them
    // just as it accepts the three bytes "abc" in the next test.
    for (int i = 0; i < 8000; ++i) config.push_back(static_cast<char>(i % 251));
    testbbs::writeFile(dir.file("c/lora/config.dat"), config);
    write(driveLine());
    ASSERT_EQ(load(), 0) << output;
    EXPECT_EQ(output, kBanner);
}

TEST_F(SettingsFile, ShortConfigIsNoError) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    write(driveLine());
    ASSERT_EQ(load(), 0) << output;
    EXPECT_EQ(output, kBanner);
}

TEST_F(SettingsFile, LoadStartsFromTheDefaults) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    write(driveLine());
    settings.noDescription = "left over";
    settings.maxLevel = 5;
    ASSERT_EQ(load(), 0) << output;
    EXPECT_EQ(settings.noDescription, "<No description available>");
    EXPECT_EQ(settings.maxLevel, 0);
}

TEST_F(SettingsFile, LinesPiecesAndEndOfText) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    // A NoDesc line of 111 characters: its first 100 are one line, the rest
    // ("MaxLevel 64") another. CR LF and LF both end lines, CR bytes vanish,
    // the last line needs no line end, and 0x1A ends the text.
    std::string longLine = "NoDesc " + std::string(93, 'd') + "MaxLevel 64";
    // The CR inside the BarColor line is dropped, which leaves the blank to end the keyword.
    // NewFilesDays 9 stands after the 0x1A and is not applied, so the value stays 3.
    write(driveLine() + longLine + "\r\n" + "NewFilesDays 3\n" + "BarColor\r 9 2\r\n" +
          "ShowAvatar Yes" + "\x1A" + "\r\nNewFilesDays 9\r\n");
    ASSERT_EQ(load(), 0) << output;
    // 93 characters cut to 44. NoDesc runs over the 100-character line without an error, while the
    // keywords in PathCutByThePieceLengthIsRefused are refused for it.
    EXPECT_EQ(settings.noDescription, std::string(44, 'd'));
    EXPECT_EQ(settings.maxLevel, 64);
    EXPECT_EQ(settings.newFilesDays, 3);
    EXPECT_EQ(settings.barColor.foreground, 9);
    EXPECT_EQ(settings.barColor.background, 2);
    EXPECT_TRUE(settings.showAvatar);
}

TEST_F(SettingsFile, LineOfExactlyOnePiece) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    std::string line = "AllFilesList " + std::string(87, 'a');  // 100 characters
    // 13 + 87 = 100. The CR LF after a full piece must end that line and not make it count as a
    // longer one, or the load would be refused.
    write(driveLine() + line + "\r\nNewFilesDays 4\r\n");
    ASSERT_EQ(load(), 0) << output;
    EXPECT_EQ(settings.allFilesList, std::string(87, 'A'));
    EXPECT_EQ(settings.newFilesDays, 4);
}

TEST_F(SettingsFile, PathCutByThePieceLengthIsRefused) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    for (const std::string keyword : {"AllFilesList", "JPG-View", "Drive", "LoraConfig", "unZIP"}) {
        // The values break other rules as well, such as the 12 characters for unZIP, but the line
        // length is what is reported: a cut value is not the one that was written.
        write(driveLine() + keyword + " " + std::string(100, 'a') + "\r\n");
        EXPECT_EQ(load(), 1) << keyword;
        EXPECT_EQ(output, kBanner + "Error reading BRINDLEW.CFG -> Keyword " + keyword +
                              " (line 2): the line is longer than 100 characters\n");
    }
    // Exactly one piece, at the end of the file without a line end: nothing is cut.
    write(driveLine() + "NewFilesList " + std::string(87, 'n'));
    ASSERT_EQ(load(), 0) << output;
    EXPECT_EQ(settings.newFilesList, std::string(87, 'N'));
}

TEST_F(SettingsFile, LoraConfigFailureStopsReading) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    // The Drive line comes too late for the LoraConfig line before it: both lines are named.
    write("; the BBS\r\nLoraConfig C:\\LORA\\CONFIG.DAT\r\nNoDesc never\r\n" + driveLine());
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Error reading BRINDLEW.CFG -> Keyword LoraConfig (line 2)\n"
                                "C:\\LORA\\CONFIG.DAT: drive C: has no Drive line before line 2 (the Drive line "
                                "for C: is line 4: move it above line 2)\n");
    EXPECT_NE(settings.noDescription, "never");

    // No Drive line for it anywhere: the line to add.
    write("LoraConfig Q:\\LORA\\CONFIG.DAT\r\n" + driveLine());
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Error reading BRINDLEW.CFG -> Keyword LoraConfig (line 1)\n"
                                "Q:\\LORA\\CONFIG.DAT: drive Q: has no Drive line before line 1; add one above "
                                "it, as in \"Drive Q: /srv/bbs/q\"\n");

    // A drive that maps, to a directory without the file.
    write(driveLine() + "\r\nLoraConfig C:\\LORA\\NOSUCH.DAT\r\n");
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Error reading BRINDLEW.CFG -> Keyword LoraConfig (line 3)\n"
                                "C:\\LORA\\NOSUCH.DAT (" + dir.file("c/LORA/NOSUCH.DAT") +
                                "): No such file or directory\n");
}

TEST_F(SettingsFile, LoraConfigFindsItsFileInAnyCase) {
    testbbs::writeFile(dir.file("c/bbs/Config.Dat"), std::string(7618, 'k'));
    write(driveLine() + "LoraConfig c:\\bbs\\config.dat\r\n");
    ASSERT_EQ(load(), 0) << output;
    // The stored path is the upper-cased text of the line, not the spelling Config.Dat found on
    // disk.
    EXPECT_EQ(settings.configPath, "C:\\BBS\\CONFIG.DAT");
    EXPECT_EQ(settings.bbsDirectory, "C:\\BBS\\");
}

TEST_F(SettingsFile, TooLongValueStopsReading) {
    testbbs::writeFile(dir.file("c/LORA/CONFIG.DAT"), "abc");
    write(driveLine() + "ARJ much-too-long.exe\r\nNoDesc never\r\n");
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Error reading BRINDLEW.CFG -> Keyword ARJ (line 2): the program name is longer "
                                "than 12 characters\n");
}

TEST_F(SettingsFile, ConfigPathIsADirectory) {
    testbbs::makeDirectories(dir.file("c/LORA/CONFIG.DAT"));
    write(driveLine());
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Unable to find C:\\LORA\\CONFIG.DAT (" + dir.file("c/LORA/CONFIG.DAT") +
                          "): a directory, not a file\n"
                          "Please correct this by using the 'LoraConfig' option in BRINDLEW.CFG\n");
}

// A settings file that is there but cannot be read is not "missing": the
// true cause, with where it is.
TEST_F(SettingsFile, UnreadableIsToldWithItsReason) {
    // Reading a directory fails even for root, which a file without read permission would not. The
    // expected text ends with the host's own message for it.
    testbbs::makeDirectories(dir.file("BRINDLEW.CFG"));
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(output, kBanner + "Unable to read the configuration file BRINDLEW.CFG (" + dir.file("BRINDLEW.CFG") +
                          "): Is a directory.\n");
}

}  // namespace
}  // namespace bw
