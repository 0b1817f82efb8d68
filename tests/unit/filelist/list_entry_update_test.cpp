#include "filelist/list_entry_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

const std::string kEntry = "NEW.ZIP       The new one\r\n >second line\r\n";

std::uint64_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Where the entry goes, by what the list holds: behind its text on the list
// itself (the same file, so an upload processor's open descriptor still
// appends to the list), in place of the entry of that name, or in a new list
// without the end bytes an entry behind would be lost to.
TEST(PutEntryIntoList, TheEntryGoesWhereTheLoaderReadsIt) {
    const struct {
        const char* what;
        std::string before;  // "<none>": no list
        std::string after;
        EntryPlacement placement;
        bool sameFile;
    } cases[] = {
        {"no list", "<none>", kEntry, EntryPlacement::Created, false},
        {"an empty list", "", kEntry, EntryPlacement::Appended, true},
        {"lines ended", "A.ZIP         a\r\n", "A.ZIP         a\r\n" + kEntry, EntryPlacement::Appended, true},
        {"the last line unended", "A.ZIP         a", "A.ZIP         a\r\n" + kEntry, EntryPlacement::Appended, true},
        {"end bytes and what follows them", "A.ZIP         a\r\n\x1A\x1Ajunk\r\n", "A.ZIP         a\r\n" + kEntry,
         EntryPlacement::Appended, false},
        {"the file already listed", "A.ZIP         a\r\nnew.zip       old\r\n >old second\r\n C comment\r\n",
         "A.ZIP         a\r\n" + kEntry + " C comment\r\n", EntryPlacement::Replaced, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string list = dir.file("FILES.BBS");
        if (c.before != "<none>") testbbs::writeFile(list, c.before);
        const std::uint64_t inode = inodeOf(list);
        const auto put = putEntryIntoList(list, "NEW.ZIP", kEntry);
        ASSERT_TRUE(put) << put.reason();
        EXPECT_EQ(put->placement, c.placement);
        EXPECT_EQ(put->unsure, "");
        EXPECT_EQ(testbbs::readFile(list), c.after);
        EXPECT_EQ(inodeOf(list) == inode, c.sameFile);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

// Only the entry that is there is replaced; without one nothing changes.
TEST(PutEntryIntoList, LeavingAnUnlistedFileChangesNothing) {
    test::TempDir dir;
    const std::string list = dir.file("FILES.BBS");
    for (const bool exists : {false, true}) {
        if (exists) testbbs::writeFile(list, "A.ZIP         a\r\n");
        const auto put = putEntryIntoList(list, "NEW.ZIP", kEntry, EntryWhenUnlisted::Leave);
        ASSERT_TRUE(put) << put.reason();
        EXPECT_EQ(put->placement, EntryPlacement::Unlisted);
        EXPECT_EQ(fs::exists(list), exists);
        if (exists) {
            EXPECT_EQ(testbbs::readFile(list), "A.ZIP         a\r\n");
        }
    }
}

// What the loader could not read whole, or is no file, is told and left as
// it is: nothing waits on a FIFO, nothing reads a sparse list of 64 GB.
TEST(PutEntryIntoList, AListThatIsNoFileOrPastTheLoadersBoundsIsToldAndLeft) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string told;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "It is a FIFO, not a file"},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "It is a device, not a file"},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
        {"sparse 64 GB",
         [](const std::string& p) {
             testbbs::writeFile(p, "");
             fs::resize_file(p, std::uintmax_t{64} << 30);
         },
         "it is longer than 64 MB, more than any list that loads whole, so it would load cut"},
        {"a line past the loader's length", [](const std::string& p) { testbbs::writeFile(p, std::string(5000, 'x') + "\r\n"); },
         "it holds a line longer than 4096 characters, so it would load cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string list = dir.file("FILES.BBS");
        c.make(list);
        const auto sizeBefore = fs::is_regular_file(list) ? fs::file_size(list) : 0;
        const auto put = putEntryIntoList(list, "NEW.ZIP", kEntry);
        ASSERT_FALSE(put);
        EXPECT_EQ(put.reason(), c.told);
        if (fs::is_regular_file(fs::symlink_status(list))) {
            EXPECT_EQ(fs::file_size(list), sizeBefore);
        }
    }
}

// A list rewritten to take an entry keeps its owner, group and mode.
TEST(PutEntryIntoList, ARewrittenListKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    test::TempDir dir;
    const std::string list = dir.file("FILES.BBS");
    testbbs::writeFile(list, "NEW.ZIP       old\r\n");
    ASSERT_EQ(::chown(list.c_str(), 1000, 1000), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
    ASSERT_TRUE(putEntryIntoList(list, "NEW.ZIP", kEntry));
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1000u);
    EXPECT_EQ(st.st_gid, 1000u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(testbbs::readFile(list), kEntry);
}

}  // namespace
}  // namespace bw
