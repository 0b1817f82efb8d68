/*
 * Checks the file functions of the platform layer against real directories: looking names up
 * without regard to case, file dates, whole-file reads, renames and removals, and replacement
 * through AtomicFile. The tests fill a ScratchDir, call the functions under test, then look at the
 * result by an independent route such as readFile, stat or a plain directory listing. Lookups are
 * made both through a DirectoryIndex and through findInDirectory, which have to agree. For
 * AtomicFile the order is open, write, finish, commit, and the old target has to stay readable
 * until the commit.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform_scratch.h"
#include "support/date_word.h"
#include "support/forked_child.h"

namespace bw::platform {
namespace {

using test::readFile;
using test::ScratchDir;

// Takes calendar values as people write them and shifts them to what struct tm holds: 1999 becomes
// 99 and December becomes 11. The result depends on the time zone of the process, which is what
// the date tests need.
std::time_t localTime(int year, int month, int day, int hour, int minute) {
    struct tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // Lets mktime work out whether daylight saving applies. A fixed 0 could move the time by an
    // hour where it is in force, and so push 23:59 into the next day.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

using bw::test::dateWord;

// Lists every entry, dot names and directories included, so it shows a leftover temporary file
// that a DirectoryIndex would hide. Sorting is needed because directory_iterator promises no
// order.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A directory with one of everything that must not count as a file.
class AreaDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("FOO.ZIP", "12345");
        dir.write("bar.txt", "");
        dir.write(".hidden", "x");
        dir.makeDir("SUBDIR");
        dir.write("SUBDIR/inner.zip", "x");
        // A relative link target is resolved from the directory that holds the link, so this
        // reaches the FOO.ZIP beside it whatever the current directory is.
        ASSERT_EQ(::symlink("FOO.ZIP", dir.at("link.zip").c_str()), 0);
        ASSERT_EQ(::symlink("missing", dir.at("dangling.zip").c_str()), 0);
        ASSERT_EQ(::symlink("SUBDIR", dir.at("dirlink").c_str()), 0);
        ASSERT_EQ(::mkfifo(dir.at("pipe").c_str(), 0600), 0);
    }
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // directory.
    ScratchDir dir;
};

TEST_F(AreaDirectory, ScanListsOrdinaryFilesOnly) {
    DirectoryIndex index = DirectoryIndex::scan(dir.path());
    std::vector<std::string> names;
    for (const auto& f : index.files()) names.push_back(f.name);
    // The expected order ignores case: in plain byte order FOO.ZIP would come before bar.txt.
    EXPECT_EQ(names, (std::vector<std::string>{"bar.txt", "FOO.ZIP", "link.zip"}));

    const FileInfo* foo = index.find("foo.zip");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(foo->name, "FOO.ZIP");
    EXPECT_EQ(foo->size, 5);
    // The size is that of the file the link leads to. The link itself would measure 7, the length
    // of its target's name.
    EXPECT_EQ(index.find("LINK.ZIP")->size, 5);
    // A lookup takes a bare name, so a path with either kind of slash finds nothing, even where
    // the file exists.
    for (const char* absent : {".hidden", ".HIDDEN", "SUBDIR", "subdir", "dirlink", "dangling.zip", "pipe",
                               "SUBDIR/inner.zip", "SUBDIR\\inner.zip", "..", ".", "", "nothere.zip"}) {
        EXPECT_EQ(index.find(absent), nullptr) << absent;
    }
}

TEST_F(AreaDirectory, FindInDirectoryAnswersLikeTheScan) {
    EXPECT_EQ(findInDirectory(dir.path(), "foo.ZIP"), dir.at("FOO.ZIP"));
    // A trailing slash on the directory must not show up as a double slash in the answer.
    EXPECT_EQ(findInDirectory(dir.path() + "/", "BAR.TXT"), dir.at("bar.txt"));
    EXPECT_EQ(findInDirectory(dir.path(), "link.zip"), dir.at("link.zip"));
    for (const char* absent : {".hidden", ".HIDDEN", "subdir", "dirlink", "dangling.zip", "pipe",
                               "SUBDIR/inner.zip", "subdir\\inner.zip", "../x", "..", ""}) {
        EXPECT_EQ(findInDirectory(dir.path(), absent), std::nullopt) << absent;
    }
}

TEST_F(AreaDirectory, StatFileRefusesWhatIsNoOrdinaryFile) {
    EXPECT_TRUE(isOrdinaryFile(dir.at("FOO.ZIP")));
    // Unlike the lookups, this takes a whole path, so a file inside a subdirectory counts.
    EXPECT_TRUE(isOrdinaryFile(dir.at("SUBDIR/inner.zip")));
    for (const char* name : {".hidden", "SUBDIR", "dangling.zip", "pipe", "nothere"}) {
        EXPECT_FALSE(isOrdinaryFile(dir.at(name))) << name;
    }
    auto info = statFile(dir.at("FOO.ZIP"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "FOO.ZIP");
}

TEST(DirectoryIndex, ExactSpellingFirstThenAStableChoice) {
    ScratchDir dir;
    dir.write("readme", "1");
    dir.write("README", "22");
    dir.write("ReadMe.1st", "333");
    DirectoryIndex index = DirectoryIndex::scan(dir.path());
    EXPECT_EQ(index.find("readme")->name, "readme");
    EXPECT_EQ(index.find("README")->name, "README");
    // No file is spelled this way and two match without regard to case, so the choice must not
    // depend on the order in which the directory is read. README is also the first of the two in
    // byte order.
    EXPECT_EQ(index.find("Readme")->name, "README");
    EXPECT_EQ(index.find("README.1ST")->name, "ReadMe.1st");
    EXPECT_EQ(findInDirectory(dir.path(), "Readme"), dir.at("README"));
}

TEST(DirectoryIndex, MissingDirectoryGivesAnEmptyIndex) {
    EXPECT_TRUE(DirectoryIndex::scan("/nonexistent/bw/dir").files().empty());
    EXPECT_EQ(findInDirectory("/nonexistent/bw/dir", "X"), std::nullopt);
}

TEST(FatDate, LocalCalendarDayOfTheLastWrite) {
    struct Case { std::time_t t; std::uint16_t date; };
    // The first two times lie two minutes apart on either side of local midnight, so a date worked
    // out in another zone would usually show. FAT dates begin in 1980, so the last day of 1979
    // gives 0.
    const Case cases[] = {
        {localTime(1999, 12, 31, 23, 59), dateWord(1999, 12, 31)},
        {localTime(2000, 1, 1, 0, 1), dateWord(2000, 1, 1)},
        {localTime(1980, 1, 1, 12, 0), dateWord(1980, 1, 1)},
        {localTime(2024, 2, 29, 12, 0), dateWord(2024, 2, 29)},
        {localTime(1979, 12, 31, 12, 0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(fatDateOf(c.t), c.date) << c.t;
}

TEST(FatDate, SetLastWriteIsWhatTheScanSees) {
    ScratchDir dir;
    dir.write("OLD.ZIP", "x");
    std::time_t when = localTime(1999, 12, 31, 23, 59);
    const Result<> dated = setLastWrite(dir.at("OLD.ZIP"), when);
    ASSERT_TRUE(dated) << dated.reason();
    DirectoryIndex index = DirectoryIndex::scan(dir.path());
    const FileInfo* f = index.find("old.zip");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lastWrite, when);
    EXPECT_EQ(f->fatDate, dateWord(1999, 12, 31));
    EXPECT_EQ(setLastWrite(dir.at("none"), when).reason(), "No such file or directory");
}

TEST(WholeFiles, ReadRemoveRename) {
    ScratchDir dir;
    // The length is given because the string would otherwise end at the NUL after the A. The other
    // bytes would expose a read that stops at 0x1A or converts line ends.
    std::string bytes("A\0\x1A\r\n\xFF", 6);
    dir.write("raw", bytes);
    const Result<std::string> read = readWholeFile(dir.at("raw"));
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(*read, bytes);
    EXPECT_TRUE(read.reason().empty());
    const Result<std::string> missing = readWholeFile(dir.at("none"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason(), "No such file or directory");

    const Result<> renamed = renameFile(dir.at("raw"), dir.at("moved"));
    EXPECT_TRUE(renamed) << renamed.reason();
    EXPECT_EQ(readFile(dir.at("moved")), bytes);
    EXPECT_EQ(renameFile(dir.at("raw"), dir.at("again")).reason(), "No such file or directory");
    const Result<> removed = removeFile(dir.at("moved"));
    EXPECT_TRUE(removed) << removed.reason();
    const Result<> again = removeFile(dir.at("moved"));
    EXPECT_FALSE(again);
    EXPECT_EQ(again.reason(), "No such file or directory");
}

TEST(AtomicFile, CommitReplacesTheTargetAndKeepsItsMode) {
    ScratchDir dir;
    dir.write("FILES.BBS", "old\r\n");
    ASSERT_EQ(::chmod(dir.at("FILES.BBS").c_str(), 0644), 0);
    {
        // The inner block destroys the AtomicFile before the final listing, so that listing also
        // covers what its destructor leaves.
        AtomicFile file(dir.at("FILES.BBS"));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new "));
        ASSERT_TRUE(file.write("list\r\n"));
        // The unfinished file has no name at all where the file system
        // allows it, and no search finds it either way.
        EXPECT_TRUE(file.temporaryPath().empty() ||
                    std::filesystem::path(file.temporaryPath()).parent_path() == dir.path());
        // Only the target is listed when the temporary has no name; with a name, the two stand
        // side by side.
        EXPECT_EQ(entriesOf(dir.path()).size(), file.temporaryPath().empty() ? 1u : 2u);
        EXPECT_EQ(DirectoryIndex::scan(dir.path()).files().size(), 1u);
        EXPECT_EQ(readFile(dir.at("FILES.BBS")), "old\r\n");
        const Result<> finished = file.finish();
        ASSERT_TRUE(finished) << finished.reason();
        const Result<> committed = file.commit();
        ASSERT_TRUE(committed) << committed.reason();
    }
    EXPECT_EQ(readFile(dir.at("FILES.BBS")), "new list\r\n");
    struct stat st;
    ASSERT_EQ(::stat(dir.at("FILES.BBS").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicFile, AbandonedFileLeavesNothingBehind) {
    ScratchDir dir;
    dir.write("FILES.BBS", "old\r\n");
    {
        AtomicFile file(dir.at("FILES.BBS"));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    }
    {
        // This one is abandoned after finish and has no existing target: without a commit, NEW.BBS
        // must not appear.
        AtomicFile file(dir.at("NEW.BBS"));
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
        ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(readFile(dir.at("FILES.BBS")), "old\r\n");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicFile, DirectoryThatIsGoneIsReported) {
    ScratchDir dir;
    AtomicFile file(dir.at("gone/FILES.BBS"));
    EXPECT_EQ(file.open().reason(), "No such file or directory");
    // After a failed open, later calls must report failure too.
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.commit());
}

// The write fails for real: a file-size limit in a child process. Root
// ignores permissions, so a read-only directory would prove nothing.
TEST(AtomicFile, FailedWriteLeavesTheTargetAsItWas) {
    ScratchDir dir;
    const std::string old = "old list\r\n";
    dir.write("FILES.BBS", old);
    // The size limit holds in the child alone, and its results come back as text: a letter for
    // each step that succeeded, a dash for each that failed, then the two reasons. With 10000
    // bytes against a limit of 4096, open succeeds and write fails, and the commit must refuse
    // with the reason of the write.
    const std::string report = bw::test::inChild(
        [&] {
            AtomicFile file(dir.at("FILES.BBS"));
            const Result<> opened = file.open();
            const Result<> wrote = opened ? file.write(std::string(10000, 'x')) : Result<>(failure(""));
            const Result<> committed = opened ? file.commit() : Result<>(failure(""));
            return std::string(opened ? "o" : "-") + (wrote ? "w" : "-") + (committed ? "c" : "-") + ":" +
                   wrote.reason() + ":" + committed.reason();
        },
        {.fileSizeLimit = 4096});
    EXPECT_EQ(report, "o--:File too large:File too large");
    EXPECT_EQ(readFile(dir.at("FILES.BBS")), old);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"FILES.BBS"}));
}

}  // namespace
}  // namespace bw::platform
