// A command line cron can trust: every word the program does not understand
// ends the run with exit code 2 and one line on standard error that names
// it, before anything is written; a run that cannot read SYSFILE.DAT keeps
// the lists of the night before. The real binary on a small BBS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::test::shellQuote;
using bw::testbbs::AreaSpec;
using bw::testbbs::TestBbs;

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Standard error goes to a file of its own, so both streams are seen apart.
Outcome runIn(const std::string& directory, const std::vector<std::string>& arguments) {
    bw::test::TempDir scratch;
    std::string command = "exec " + shellQuote(BW_BINARY);
    for (const std::string& argument : arguments) command += " " + shellQuote(argument);
    command += " 2>" + shellQuote(scratch.file("errors"));
    bw::test::ChildOptions options;
    options.workingDirectory = directory;
    options.timeoutSeconds = 60;
    const bw::test::ChildResult ran = bw::test::runChild({"/bin/sh", "-c", command}, options);
    return {ran.exitCode, ran.output, bw::testbbs::readFile(scratch.file("errors"))};
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

const std::string kOldAll = "last night's all-files list\r\n";
const std::string kOldNew = "last night's new-files list\r\n";
const std::string kOldPacked = "last night's packed list";

struct Refusal {
    std::vector<std::string> arguments;
    std::string line;  // standard error, without its line end
};

class CommandLineRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        bbs.writeAreas({tools, games});
        bbs.writeList(tools, {"TOOL.ZIP A tool"});
        bbs.writeAreaFile(tools, "TOOL.ZIP", "tool");
        bbs.writeList(games, {"GAME.ZIP A game"});
        bbs.writeAreaFile(games, "GAME.ZIP", "game");
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT",
                           "MaxLevel Normal", "ZIP zip", "ARJ arj", "LZH "});
        bw::testbbs::writeFile(allFiles(), kOldAll);
        bw::testbbs::writeFile(newFiles(), kOldNew);
        bw::testbbs::writeFile(bbs.host("C:\\LISTS\\ALLFILES.zip"), kOldPacked);
    }

    Outcome run(const std::vector<std::string>& arguments) { return runIn(bbs.runDirectory(), arguments); }
    std::string allFiles() const { return bbs.host("C:\\LISTS\\ALLFILES.TXT"); }
    std::string newFiles() const { return bbs.host("C:\\LISTS\\NEWFILES.TXT"); }

    void expectLastNightsLists(const std::string& what) const {
        EXPECT_EQ(bw::testbbs::readFile(allFiles()), kOldAll) << what;
        EXPECT_EQ(bw::testbbs::readFile(newFiles()), kOldNew) << what;
        EXPECT_EQ(bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.zip")), kOldPacked) << what;
        EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\NEWFILES.zip"))) << what;
    }

    // Each run in `directory` ends with 2, its refusal's line alone on
    // standard error and `output` on standard output, and last night's lists
    // stay as they were.
    void expectEachRefused(const std::vector<Refusal>& refusals, const std::string& output,
                           const std::string& directory) const {
        for (const Refusal& refusal : refusals) {
            const std::string what = ::testing::PrintToString(refusal.arguments);
            const Outcome outcome = runIn(directory, refusal.arguments);
            EXPECT_EQ(outcome.exitCode, 2) << what;
            EXPECT_EQ(outcome.errors, refusal.line + "\n") << what;
            EXPECT_EQ(outcome.output, output) << what;
            expectLastNightsLists(what);
        }
    }

    TestBbs bbs;
    AreaSpec tools{"Tools", 1, "C:\\FILES\\TOOLS\\", "", 3, 0, 0};
    AreaSpec games{"Games", 2, "C:\\FILES\\GAMES\\", "", 4, 0, 1};
};

const std::string kFileListTakes = "FileList takes CD, NoCD, Group:, Compress:, UTF8 and Threads:";

// What a sysop's crontab may hold by mistake. Each is told in one line, and
// the lists of the night before stay as they were, byte for byte.
const std::vector<Refusal> kRefusals = {
    {{"Frobnicate"}, "unknown command word Frobnicate; see brindlewicket --help"},
    {{"--bogus"}, "unknown command word --bogus; see brindlewicket --help"},
    {{"-h"}, "unknown command word -h; see brindlewicket --help"},
    {{"FileLsit"}, "unknown command word FileLsit; see brindlewicket --help"},
    {{"Help", "me"}, "unknown word me after Help; Help takes no other word"},
    {{"FileList", "Compres:ZIP"}, "unknown word Compres:ZIP after FileList; " + kFileListTakes},
    {{"FileList", "Bogus"}, "unknown word Bogus after FileList; " + kFileListTakes},
    {{"FileList", "--help"}, "unknown word --help after FileList; " + kFileListTakes},
    {{"FileList", "Json"}, "FileList does not take the word Json; " + kFileListTakes},
    {{"FileList", "Group:abc"}, "Group:abc cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
    {{"FileList", "Group:"}, "Group: cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
    {{"FileList", "Threads:x"}, "Threads:x cannot be read: expected a number of threads, as in Threads:4"},
    {{"FileList", "Compress:7Z"}, "Compress:7Z cannot be read: expected an archive type, ZIP, ARJ, RAR or LZH"},
    {{"FileList", "Check", "Jsno"}, "unknown word Check after FileList; " + kFileListTakes},
    {{"Check", "Jsno"}, "unknown word Jsno after Check; Check takes CD, NoCD, Group:, Archives, Json and Threads:"},
};

TEST_F(CommandLineRefusal, EveryWordNotUnderstoodIsNamedAndNothingIsWritten) {
    // Refused before the settings are read: not even the banner.
    expectEachRefused(kRefusals, "", bbs.runDirectory());
}

// Where no settings can be found, the mistake in the command line is the
// one told: a run with settings would refuse it all the same.
TEST_F(CommandLineRefusal, WithoutSettingsTheSameLine) {
    bw::test::TempDir empty;
    expectEachRefused(kRefusals, "", empty.path());
}

// What only the settings can tell is judged once they are read, still
// before anything is written.
TEST_F(CommandLineRefusal, ACompressTypeWithoutItsArchiverInTheSettings) {
    const std::vector<Refusal> refusals = {
        {{"FileList", "Compress:RAR"}, "Compress:RAR names no archiver: BRINDLEW.CFG has no RAR line to pack the lists with"},
        {{"FileList", "NoCD", "compress:lzh"},
         "compress:lzh names no archiver: the LZH line of BRINDLEW.CFG names no program"},
    };
    expectEachRefused(refusals, "\nBrindlewicket version 0.25\xC3\x9F\n\n\n", bbs.runDirectory());
}

// CD with NoCD keeps its own message, and now leaves the lists alone too.
TEST_F(CommandLineRefusal, CdWithNoCdWritesNothing) {
    const Outcome outcome = run({"FileList", "CD", "NoCD", "Compress:ZIP"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.output.find("Entering command-line processing mode.\n\n"
                                  "\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n"),
              std::string::npos)
        << outcome.output;
    expectLastNightsLists("CD NoCD");
}

// A group no area is in is no mistake in the command line, but the run says
// that it listed nothing.
TEST_F(CommandLineRefusal, AGroupThatNoAreaIsInIsSaidSo) {
    Outcome outcome = run({"FileList", "Group:99"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_NE(outcome.output.find("(excluded)\nNo area matched Group:99.\n"), std::string::npos) << outcome.output;

    outcome = run({"BestDownload", "NoCD", "Group:4"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("No area matched NoCD Group:4.\n"), std::string::npos) << outcome.output;

    outcome = run({"Check", "Group:99"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("No area matched Group:99.\n"), std::string::npos) << outcome.output;

    outcome = run({"FileList", "Group:3"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output.find("No area matched"), std::string::npos) << outcome.output;
}

// Lists made from a BBS that could not be read would drop every area from
// the downloads: the previous lists, and the packed one, stay.
TEST_F(CommandLineRefusal, WithoutSysfileTheListsOfTheNightBeforeStay) {
    ASSERT_EQ(::unlink(bbs.host("C:\\LORA\\SYSFILE.DAT").c_str()), 0);
    const Outcome outcome = run({"FileList", "Compress:ZIP"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("Entering command-line processing mode.\n\n"
                                  "\aUnable to find the file-area description of LoraBBS!\n"
                                  "Please run Lora Setup, and re-configure your BBS.\n"
                                  "The lists are not written; the previous ones are kept.\n"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("Executing"), std::string::npos) << "nothing is packed: " << outcome.output;
    expectLastNightsLists("no SYSFILE.DAT");
}

TEST_F(CommandLineRefusal, ASysfileCutInsideARecordIsToldAndItsWholeRecordsListed) {
    const std::string sysfile = bbs.host("C:\\LORA\\SYSFILE.DAT");
    ASSERT_EQ(::truncate(sysfile.c_str(), 640 + 100), 0);
    const Outcome outcome = run({"FileList"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("1 file(s)\n"
                                  "        (SYSFILE.DAT ends inside record 2: its last 100 bytes are no whole "
                                  "record and are left out)\n"),
              std::string::npos)
        << outcome.output;
    const std::string all = bw::testbbs::readFile(allFiles());
    EXPECT_NE(all.find("TOOL.ZIP"), std::string::npos) << all;
    EXPECT_EQ(all.find("GAME.ZIP"), std::string::npos) << all;
}

}  // namespace
