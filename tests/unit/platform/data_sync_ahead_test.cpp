/*
 * Checks that file data can be synced while more is still being written, first with DataSyncAhead
 * alone and then through AtomicFile. The writer calls request() after a write and stop() at the
 * end, which returns the outcome. The descriptor belongs to the caller, who opens it and closes it
 * afterwards.
 */
#include "platform/data_sync_ahead.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/atomic_file.h"
#include "platform_scratch.h"

namespace bw::platform {
namespace {

using test::readFile;
using test::ScratchDir;

TEST(DataSyncAhead, SyncsAFileWhileItIsWritten) {
    ScratchDir dir;
    const int fd = ::open(dir.at("LIST.TXT").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    {
        // The inner scope ends the object before the descriptor is closed, so no sync can meet a
        // closed or reused number.
        DataSyncAhead ahead(fd);
        for (int piece = 0; piece < 8; ++piece) {
            const std::string bytes(4096, static_cast<char>('a' + piece));
            ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), 4096);
            ahead.request();
        }
        const Result<> stopped = ahead.stop();
        EXPECT_TRUE(stopped) << stopped.reason();
        // Stopping again changes nothing.
        EXPECT_TRUE(ahead.stop());
    }
    ::close(fd);
    EXPECT_EQ(readFile(dir.at("LIST.TXT")).size(), 8u * 4096);
}

// A pipe cannot be synced: the failure is told by stop(), with the
// system's reason, for the writer to report.
TEST(DataSyncAhead, AFailedSyncIsToldWhenItStops) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        DataSyncAhead ahead(ends[1]);
        ahead.request();
        ahead.request();
        const Result<> stopped = ahead.stop();
        ASSERT_FALSE(stopped);
        // The system's text for EINVAL, which syncing a pipe gives.
        EXPECT_EQ(stopped.reason(), "Invalid argument");
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(DataSyncAhead, NoRequestStartsNoThreadAndFailsNothing) {
    // Any sync on descriptor -1 would fail, so success shows that none was tried.
    DataSyncAhead ahead(-1);
    EXPECT_TRUE(ahead.stop());
}

// Large enough that its data is synced on the side as it is written.
TEST(AtomicFile, ALargeFileSyncedAheadIsPutInPlaceWhole) {
    ScratchDir dir;
    dir.write("ALLFILES.TXT", "old\r\n");
    std::string expected;
    {
        AtomicFile file(dir.at("ALLFILES.TXT"));
        // Chosen before open().
        file.syncAheadOnThread();
        ASSERT_TRUE(file.open());
        // 24 pieces of 300 KiB, about 7 MB in all.
        for (int piece = 0; piece < 24; ++piece) {
            const std::string bytes(300 << 10, static_cast<char>('A' + piece));
            ASSERT_TRUE(file.write(bytes));
            expected += bytes;
        }
        // Until commit() the name still leads to the old contents.
        EXPECT_EQ(readFile(dir.at("ALLFILES.TXT")), "old\r\n");
        const Result<> committed = file.commit();
        ASSERT_TRUE(committed) << committed.reason();
    }
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes.
    EXPECT_TRUE(readFile(dir.at("ALLFILES.TXT")) == expected);
}

}  // namespace
}  // namespace bw::platform
