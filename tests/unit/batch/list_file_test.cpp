/*
 * Checks that ListFile keeps the old list on disk until close() succeeds and that a failure is
 * printed once and then sticks. The tests run create, openForAppend, write, flush and close
 * against temporary directories, and use /dev/full to get write errors. DOS paths are resolved
 * through a DriveTable; the message goes to stdout, so the failure tests capture it.
 */
#include "batch/list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::batch {
namespace {

// The first text names the list in messages; the second is the keyword named when the path is
// empty.
const ListFileName kAll{"all-files list", "AllFilesList"};

using testbbs::readFile;

TEST(ListFile, CreateTruncatesThenAppends) {
    test::TempDir dir;
    const std::string path = dir.file("ALL.TXT");
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the list starts.
    std::ofstream(path) << "old contents that must go";
    platform::DriveTable drives;
    ListFile list(kAll, path, drives);
    ASSERT_TRUE(list.create("head\r\n"));
    ASSERT_TRUE(list.openForAppend());
    list.write("body\r\n");
    EXPECT_TRUE(list.flush());
    list.write("tail\r\n");
    // Until it is complete the list on disk is the previous one.
    EXPECT_EQ(readFile(path), "old contents that must go");
    EXPECT_TRUE(list.close());
    EXPECT_FALSE(list.failed());
    EXPECT_EQ(readFile(path), "head\r\nbody\r\ntail\r\n");
}

TEST(ListFile, DosPathsGoThroughTheDriveTable) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("lists").c_str(), 0755), 0);
    platform::DriveTable drives;
    drives.set('C', dir.path());
    ListFile list(kAll, "C:\\LISTS\\ALL.TXT", drives);
    // The existing directory is matched without regard to case, while the file, not there yet,
    // keeps its spelling.
    EXPECT_EQ(list.hostPath(), dir.file("lists/ALL.TXT"));
    ASSERT_TRUE(list.create("x") && list.close());
    EXPECT_EQ(readFile(dir.file("lists/ALL.TXT")), "x");
}

TEST(ListFile, FailuresAreToldOnceWithFileAndReason) {
    test::TempDir dir;
    platform::DriveTable drives;
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir.file("nosuch/ALL.TXT"),
         "Unable to create the all-files list " + dir.file("nosuch/ALL.TXT") + ": No such file or directory\n"},
        {"", "Unable to create the all-files list: no AllFilesList line in BRINDLEW.CFG\n"},
        {"Q:\\LISTS\\ALL.TXT", "Unable to create the all-files list Q:\\LISTS\\ALL.TXT: its drive has no Drive line in "
                               "BRINDLEW.CFG\n"},
        // A full disk shows when the buffered bytes are pushed out.
        {"/dev/full", "Unable to write the all-files list /dev/full: No space left on device\n"},
    };
    for (const auto& c : cases) {
        ListFile list(kAll, c.path, drives);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(list.create("header"));
        EXPECT_FALSE(list.openForAppend());
        // The calls after the failed create must stay silent, because the whole captured output is
        // compared with one message.
        list.write("more");
        EXPECT_FALSE(list.flush());
        EXPECT_FALSE(list.close());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.path;
        EXPECT_TRUE(list.failed());
    }
}

TEST(ListFile, AFailedWriteStopsTheList) {
    ListFile list(kAll, "/dev/full", platform::DriveTable{});
    testing::internal::CaptureStdout();
    // Opening /dev/full succeeds; it refuses only the bytes, so the failure comes from write().
    ASSERT_TRUE(list.openForAppend());
    list.write(std::string(1 << 17, 'x'));  // more than the buffer: the write itself fails
    EXPECT_TRUE(list.failed());
    list.write("later");
    EXPECT_FALSE(list.close());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to write the all-files list /dev/full: No space left on device\n");
}

}  // namespace
}  // namespace bw::batch
