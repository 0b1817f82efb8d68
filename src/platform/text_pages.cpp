/*
 * Serves text by byte offset, either straight from a string in memory or from an open file through
 * four cached blocks. A negative fd_ marks the memory kind, and from() branches on it. For a file,
 * from() finds or loads the block around the offset, stamps it with a rising clock, and returns a
 * view into it; the next load may overwrite that block.
 */
#include "platform/text_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace bw::platform {

Result<TextPages> TextPages::openFile(const std::string& hostPath) {
    // Not blocking on open: a FIFO found under a listed name must not hang the viewer.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failure(std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return failure(why);
    }
    // Checked on the open descriptor rather than the path, so the answer holds for the very file
    // that will be read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure("it is not an ordinary file");
    }
    TextPages pages;
    pages.fd_ = fd;
    pages.size_ = st.st_size;
    return pages;
}

TextPages TextPages::ofBytes(std::string bytes) {
    TextPages pages;
    pages.size_ = static_cast<std::int64_t>(bytes.size());
    pages.memory_ = std::move(bytes);
    return pages;
}

TextPages::~TextPages() {
    if (fd_ >= 0) ::close(fd_);
}

// The source's descriptor becomes -1, so only one object ever closes it.
TextPages::TextPages(TextPages&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), memory_(std::move(other.memory_)),
      blocks_(std::move(other.blocks_)), clock_(other.clock_), lastRead_(std::move(other.lastRead_)) {}

TextPages& TextPages::operator=(TextPages&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        memory_ = std::move(other.memory_);
        blocks_ = std::move(other.blocks_);
        clock_ = other.clock_;
        lastRead_ = std::move(other.lastRead_);
    }
    return *this;
}

std::string_view TextPages::from(std::int64_t offset) {
    if (offset < 0 || offset >= size_) return {};
    if (fd_ < 0) return std::string_view(memory_).substr(static_cast<std::size_t>(offset));

    // Blocks start at multiples of 16384: offset 40000 gives start 32768, and the view begins 7232
    // bytes into the block.
    const std::int64_t start = offset - offset % static_cast<std::int64_t>(kBlockSize);
    auto found = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.start == start; });
    if (found == blocks_.end()) {
        // Evicts the block used longest ago; blocks never filled still have used 0 and so go
        // first.
        found = std::min_element(blocks_.begin(), blocks_.end(),
                                 [](const Block& a, const Block& b) { return a.used < b.used; });
        // Marked empty until the read succeeds, so a failure midway leaves no block that passes
        // for valid.
        found->start = -1;
        found->bytes.resize(kBlockSize);
        std::size_t got = 0;
        while (got < kBlockSize) {
            const ssize_t n = ::pread(fd_, found->bytes.data() + got, kBlockSize - got,
                                      static_cast<off_t>(start + static_cast<std::int64_t>(got)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                lastRead_ = failure(std::strerror(errno));
                return {};
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        found->bytes.resize(got);
        found->start = start;
        // With size 40000, a block at 32768 should yield 7232 bytes; if only 2232 come, the size
        // becomes 35000.
        if (start + static_cast<std::int64_t>(got) < std::min(size_, start + static_cast<std::int64_t>(kBlockSize))) {
            // The file shrank since it was opened: it ends here now.
            size_ = start + static_cast<std::int64_t>(got);
        }
    }
    found->used = ++clock_;
    const auto within = static_cast<std::size_t>(offset - start);
    // The offset may now lie past the end just found.
    if (within >= found->bytes.size()) return {};
    lastRead_ = Result<>();
    return std::string_view(found->bytes).substr(within);
}

}  // namespace bw::platform
