// Files opened as a scan opens its lists: left non-blocking after the check
// that they are files, and read as a blocking descriptor would be.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw {
namespace {

TEST(RegularFile, LeftNonBlockingOrBlockingAsAskedWithTheSizeItHad) {
    test::TempDir dir;
    testbbs::writeFile(dir.path() + "/LIST", "twelve bytes");
    for (const platform::AfterOpen after : {platform::AfterOpen::Blocking, platform::AfterOpen::LeftNonBlocking}) {
        auto opened = platform::openRegularFile(dir.path() + "/LIST", O_RDONLY, 0666, after);
        ASSERT_TRUE(opened) << opened.reason();
        EXPECT_EQ(opened->sizeWhenOpened(), 12);
        const bool nonBlocking = (::fcntl(opened->get(), F_GETFL) & O_NONBLOCK) != 0;
        EXPECT_EQ(nonBlocking, after == platform::AfterOpen::LeftNonBlocking);
        // A move keeps what the open learnt.
        platform::OpenFile moved = std::move(*opened);
        EXPECT_EQ(moved.sizeWhenOpened(), 12);
    }
}

TEST(RegularFile, AReadThatWouldWaitWaitsAsABlockingOneWould) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(::write(fds[1], "late", 4), 4);
        ::close(fds[1]);
    });
    char bytes[8];
    EXPECT_EQ(platform::readWaiting(fds[0], bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "late");
    EXPECT_EQ(platform::readWaiting(fds[0], bytes, sizeof bytes), 0);
    writer.join();
    ::close(fds[0]);
}

}  // namespace
}  // namespace bw
