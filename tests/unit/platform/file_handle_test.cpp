#include "platform/file_handle.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform_scratch.h"

namespace bw::platform {
namespace {

using test::readFile;
using test::ScratchDir;

// Whether `fd` is still an open descriptor of this process.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileHandle, ClosesItsStreamWhenItGoes) {
    ScratchDir dir;
    int fd = -1;
    {
        const FileHandle file = FileHandle::open(dir.at("a"), "wb");
        ASSERT_TRUE(file);
        fd = ::fileno(file.get());
        ASSERT_EQ(std::fputs("kept", file.get()), 1);
        EXPECT_TRUE(isOpen(fd));
    }
    EXPECT_FALSE(isOpen(fd));
    EXPECT_EQ(readFile(dir.at("a")), "kept");
}

TEST(FileHandle, AMovedStreamIsClosedOnceByItsLastOwner) {
    ScratchDir dir;
    FileHandle first = FileHandle::open(dir.at("a"), "wb");
    ASSERT_TRUE(first);
    ASSERT_EQ(std::fputs("one", first.get()), 1);
    const int fd = ::fileno(first.get());
    FileHandle second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_TRUE(first.close());  // nothing left to close
    EXPECT_TRUE(isOpen(fd));
    EXPECT_EQ(readFile(dir.at("a")), "");  // still buffered in the open stream
    // Assigning closes the stream held before, which writes out its buffer.
    second = FileHandle::open(dir.at("b"), "wb");
    EXPECT_TRUE(second);
    EXPECT_EQ(readFile(dir.at("a")), "one");
    EXPECT_TRUE(second.close());
    EXPECT_FALSE(second);
}

TEST(FileHandle, OpeningWhatIsNotThereGivesAnEmptyHandleAndErrno) {
    ScratchDir dir;
    errno = 0;
    const FileHandle file = FileHandle::open(dir.at("absent/a"), "rb");
    EXPECT_FALSE(file);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileHandle, CloseTellsAWriteThatFailedOnlyWhenFlushed) {
    FileHandle full = FileHandle::open("/dev/full", "wb");
    ASSERT_TRUE(full);
    ASSERT_EQ(std::fputs("x", full.get()), 1);  // buffered: no failure yet
    EXPECT_FALSE(full.close());
    EXPECT_FALSE(full);
}

}  // namespace
}  // namespace bw::platform
