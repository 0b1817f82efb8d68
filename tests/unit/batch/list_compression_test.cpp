/*
 * Tests the way from a finished list to its archive: the archive's base name is cut from the
 * list's path, a shell command is built from the program, its row and the quoted paths, and
 * compressLists runs that command in a directory of its own and puts the outcome beside the lists.
 * The CompressLists tests use a runner that records commands; a list that is to be packed must be
 * created and closed under hold before run() is called.
 */
#include "batch/list_compression.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/recording_command_runner.h"

namespace bw::batch {
namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// An extension is a dot with up to three characters after it, in the last part of the path. ALL.
// and ALL.LS are both cut to ALL, while .TEXT has four characters and stays; in C:\L.D\A the dot
// is close enough to the end, but a separator follows it.
TEST(ArchiveBaseName, Cases) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\LISTS\\ALLFILES.TXT", "C:\\LISTS\\ALLFILES"},
        {"C:\\LISTS\\ALLFILES", "C:\\LISTS\\ALLFILES"},
        {"C:\\LIST.DIR\\ALLFILES", "C:\\LIST.DIR\\ALLFILES"},
        {"C:\\LISTS\\ALL.LS", "C:\\LISTS\\ALL"},
        {"C:\\LISTS\\ALL.L", "C:\\LISTS\\ALL"},
        {"C:\\LISTS\\ALL.", "C:\\LISTS\\ALL"},
        {"C:\\LISTS\\ALLFILES.TEXT", "C:\\LISTS\\ALLFILES.TEXT"},
        {"/srv/bbs/lists/ALLFILES.TXT", "/srv/bbs/lists/ALLFILES"},
        {"/srv/bbs.d/lists/ALLFILES", "/srv/bbs.d/lists/ALLFILES"},
        // A dot of a short directory name is no extension of the file.
        {"C:\\L.D\\A", "C:\\L.D\\A"},
        {"/x/l.d/ab", "/x/l.d/ab"},
        // Short paths lose their extension like long ones, so the archive
        // never gets the list's own name.
        {"A.B", "A"},
        {"AB.", "AB"},
        // A name that is all extension keeps it: the archive is no directory.
        {"C:\\LISTS\\.TXT", "C:\\LISTS\\.TXT"},
        {"", ""},
        {"ALLFILES", "ALLFILES"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(archiveBaseName(path), base) << path;
}

// Paths stand in single quotes, where the shell expands nothing, so $(reboot) stays text. A quote
// inside a path closes the quoting, adds an escaped quote and opens the quoting again.
TEST(BuildArchiverCommand, RowsAndQuoting) {
    struct Case {
        std::string program;
        int row;
        std::string path;
        std::string command;
    };
    const std::vector<Case> cases = {
        {"zip", kRowZip, "/srv/lists/ALLFILES.TXT", "zip -mj '/srv/lists/ALLFILES' '/srv/lists/ALLFILES.TXT'"},
        {"arj", kRowArj, "/srv/lists/ALLFILES.TXT", "arj m -e '/srv/lists/ALLFILES' '/srv/lists/ALLFILES.TXT'"},
        {"rar", kRowRar, "/srv/lists/NEW.TXT", "rar mf -cfg- '/srv/lists/NEW' '/srv/lists/NEW.TXT'"},
        {"lha", kRowLzh, "/srv/lists/NEW.TXT", "lha m '/srv/lists/NEW' '/srv/lists/NEW.TXT'"},
        {"pack", 5, "/srv/lists/NEW.TXT", "pack'/srv/lists/NEW' '/srv/lists/NEW.TXT'"},
        {"zip", kRowZip, "/srv/lists/ALLFILES", "zip -mj '/srv/lists/ALLFILES' '/srv/lists/ALLFILES'"},
        {"zip", kRowZip, "/srv/it's $(reboot)/A.TXT", "zip -mj '/srv/it'\\''s $(reboot)/A' '/srv/it'\\''s $(reboot)/A.TXT'"},
        // The program is the operator's command line and stays as written.
        {"zip -q", kRowZip, "/l/A.TXT", "zip -q -mj '/l/A' '/l/A.TXT'"},
    };
    for (const auto& c : cases) EXPECT_EQ(buildArchiverCommand(c.program, c.row, c.path), c.command) << c.path;
}

TEST(BuildArchiverCommand, DataReachesTheProgramAsOneWordEach) {
    test::TempDir dir;
    // The name carries a quote, a command substitution, a semicolon and backticks; if the shell
    // acted on one of the touch commands, a PWNED file would appear.
    const std::string list = dir.file("it's $(touch PWNED); `touch PWNED2`.TXT");
    const std::string out = dir.file("args");
    // A stand-in for an archiver that writes the words it was given.
    const std::string script = dir.file("p");
    // Each argument goes on a line of its own in brackets, so a path split at a blank would show.
    // The stream is a temporary and closes with the statement, which leaves the script complete
    // before it is started.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$ARGS_OUT\"\n";
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    platform::ShellCommandRunner runner;
    ::setenv("ARGS_OUT", out.c_str(), 1);
    runner.run(buildArchiverCommand(script, kRowArj, list));
    ::unsetenv("ARGS_OUT");
    std::ifstream in(out);
    std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(words, "[m]\n[-e]\n[" + list.substr(0, list.size() - 4) + "]\n[" + list + "]\n");
    EXPECT_FALSE(exists(dir.file("PWNED")));
    EXPECT_FALSE(exists(dir.file("PWNED2")));
    EXPECT_FALSE(exists("PWNED"));
}

// Points both lists into a fresh temporary directory and sets up the zip row. run() returns what
// compressLists printed; the commands it issued are left in runner.
class CompressLists : public ::testing::Test {
protected:
    void SetUp() override {
        settings.archivers[kRowZip] = {"zip", "ZIP", "PK\x03\x04"};
        settings.allFilesList = dir.file("ALLFILES.TXT");
        settings.newFilesList = dir.file("NEWFILES.TXT");
    }

    std::string run(std::uint64_t newCount, ListFile& all, ListFile& fresh) {
        testing::internal::CaptureStdout();
        compressLists(settings, kRowZip, newCount, all, fresh, runner);
        return testing::internal::GetCapturedStdout();
    }

    test::TempDir dir;
    Settings settings;
    bw::test::RecordingCommandRunner runner;
};

// The lists as the run leaves them for packing: complete, held, not yet in place.
bool heldList(ListFile& list, std::string_view text) {
    // The hold is set before anything is written. True means that both steps worked, as close() is
    // not reached after a failed create().
    list.holdUntilPublished();
    return list.create(text) && list.close();
}

TEST_F(CompressLists, NothingNewPacksOneAndDeletesTheOther) {
    ListFile all({"all-files list", "AllFilesList"}, settings.allFilesList, settings.drives);
    ListFile fresh({"new-files list", "NewFilesList"}, settings.newFilesList, settings.drives);
    ASSERT_TRUE(heldList(all, "a"));
    ASSERT_TRUE(heldList(fresh, "n"));
    // An earlier list already in place has to go too, not just the held one.
    std::ofstream(dir.file("NEWFILES.TXT")) << "last night's";
    const std::string output = run(0, all, fresh);
    // The message shows the full paths, while the recorded command has bare names, which work
    // because the archiver is started inside its own directory.
    const std::string shown = "zip -mj '" + dir.file("ALLFILES") + "' '" + dir.file("ALLFILES.TXT") + "'";
    // The archiver packs a copy of the list in a directory of the program's own.
    EXPECT_EQ(runner.commands, std::vector<std::string>{"zip -mj 'ALLFILES' 'ALLFILES.TXT'"});
    EXPECT_NE(runner.ranIn, dir.path());
    EXPECT_FALSE(exists(runner.ranIn));
    EXPECT_EQ(output, "\nExecuting '" + shown + "'\n\n");
    EXPECT_FALSE(exists(dir.file("NEWFILES.TXT")));
    EXPECT_TRUE(exists(dir.file("ALLFILES.TXT")));  // the recording runner packs nothing
}

TEST_F(CompressLists, NewFilesPackBoth) {
    ListFile all({"all-files list", "AllFilesList"}, settings.allFilesList, settings.drives);
    ListFile fresh({"new-files list", "NewFilesList"}, settings.newFilesList, settings.drives);
    ASSERT_TRUE(heldList(all, "a"));
    ASSERT_TRUE(heldList(fresh, "n"));
    run(1, all, fresh);
    ASSERT_EQ(runner.commands.size(), 2u);
    EXPECT_EQ(runner.commands[1], "zip -mj 'NEWFILES' 'NEWFILES.TXT'");
    EXPECT_TRUE(exists(dir.file("NEWFILES.TXT")));
}

// What the archiver finds in its directory, and what it makes there, decide
// what is put beside the lists: the archive it made or rewrote, and the list
// only when it left it (a failure, or a program that copies).
TEST_F(CompressLists, WhatTheArchiverMadeTakesThePlaceOfThePackedList) {
    std::ofstream(dir.file("ALLFILES.zip")) << "last night's archive";
    std::ofstream(dir.file("ALLFILES.TXT")) << "last night's list";
    std::ofstream(dir.file("ALLFILES.BAK")) << "a backup";
    std::string found;
    // The hook acts as an archiver that moves: it reads the earlier archive and the list from the
    // directory it runs in, rewrites the archive and deletes the list.
    runner.onRun = [&](const std::string&) {
        std::ifstream in(runner.ranIn + "/ALLFILES.zip");
        std::getline(in, found);
        std::ifstream list(runner.ranIn + "/ALLFILES.TXT");
        std::string text;
        std::getline(list, text);
        std::ofstream(runner.ranIn + "/ALLFILES.zip") << "updated with " << text;
        ::unlink((runner.ranIn + "/ALLFILES.TXT").c_str());
    };
    ListFile all({"all-files list", "AllFilesList"}, settings.allFilesList, settings.drives);
    ListFile fresh({"new-files list", "NewFilesList"}, settings.newFilesList, settings.drives);
    ASSERT_TRUE(heldList(all, "tonight's list"));
    ASSERT_TRUE(heldList(fresh, "n"));
    // With a count of 0 the new-files list is not packed, so the hook runs once and found keeps
    // what that run read.
    run(0, all, fresh);
    EXPECT_EQ(found, "last night's archive");
    std::ifstream in(dir.file("ALLFILES.zip"));
    std::string archive;
    std::getline(in, archive);
    EXPECT_EQ(archive, "updated with tonight's list");
    EXPECT_FALSE(exists(dir.file("ALLFILES.TXT")));  // moved into the archive
    EXPECT_TRUE(exists(dir.file("ALLFILES.BAK")));
    EXPECT_FALSE(exists(runner.ranIn));
}

TEST_F(CompressLists, AFailedListIsNotPacked) {
    // The path must change before the ListFile is built from it; the directory named missing was
    // not created, so create() fails.
    settings.allFilesList = dir.file("missing/ALLFILES.TXT");
    ListFile all({"all-files list", "AllFilesList"}, settings.allFilesList, settings.drives);
    ListFile fresh({"new-files list", "NewFilesList"}, settings.newFilesList, settings.drives);
    // This capture keeps the failure's output out of the text checked below. It must end before
    // run() starts its own, as GoogleTest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(all.create("a"));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(heldList(fresh, "n"));
    const std::string output = run(2, all, fresh);
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_NE(runner.commands[0].find("NEWFILES.TXT"), std::string::npos);
    // rfind with position 0 matches only at the start, so the notice must come before other
    // output.
    EXPECT_EQ(output.rfind("\nNot packing the all-files list: it could not be written.\n", 0), 0u) << output;
}

}  // namespace
}  // namespace bw::batch
