/*
 * Hashes files and compares them, reading in fixed blocks through descriptors that close on scope
 * exit. Both jobs go through readFull, so a block shorter than kBlock means the end of the file
 * and not a short read. The hasher depends on that: it pads a partial word at the end of every
 * add, so only the last add may have a length that is not a multiple of 8. Keep this when changing
 * the block size or the loops, or hashBytes and hashFileContents will disagree on equal bytes.
 */
#include "platform/file_content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace bw::platform {
namespace {

constexpr std::size_t kBlock = 1 << 16;  // a multiple of 8: only the last block has a tail

class Fd {
public:
    explicit Fd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps after the number had been reused.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Fills the buffer unless the file ends first; -1 on a read error.
ssize_t readFull(int fd, char* buffer, std::size_t size) {
    std::size_t used = 0;
    while (used < size) {
        // One read may return less than asked for before the end, so only a result of 0 counts as
        // the end.
        const ssize_t got = ::read(fd, buffer + used, size - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(used);
}

// A word-at-a-time multiply-and-rotate hash: a few cycles a word, well spread.
class Hasher {
public:
    void add(std::string_view bytes) {
        length_ += bytes.size();
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            mixWord(word);
        }
        if (i < bytes.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, bytes.size() - i);
            // The flipped top bit keeps a zero-padded tail from mixing like a full word that
            // happens to hold the same bytes.
            mixWord(word ^ 0x8000000000000000ull);
        }
    }

    std::uint64_t finish() const {
        std::uint64_t h = state_ ^ length_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

private:
    void mixWord(std::uint64_t word) {
        word *= 0x9E3779B97F4A7C15ull;
        // A multiply carries changes only upwards; the shift brings the high half back down before
        // the word meets the state.
        word ^= word >> 32;
        state_ = std::rotl((state_ ^ word) * 0x87c37b91114253d5ull, 31);
    }

    std::uint64_t state_ = 0x243F6A8885A308D3ull;
    std::uint64_t length_ = 0;
};

FileNode nodeFrom(const struct stat& st) {
    return FileNode{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::optional<FileNode> nodeOf(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return std::nullopt;
    return nodeFrom(st);
}

std::uint64_t hashBytes(std::string_view bytes) {
    Hasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

std::optional<ContentHash> hashFileContents(const std::string& hostPath) {
    Fd fd(hostPath);
    struct stat st;
    // fstat on the open descriptor gives the node of the file actually read, even if the path is
    // renamed meanwhile.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return std::nullopt;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    Hasher hasher;
    for (;;) {
        const ssize_t got = readFull(fd.get(), buffer.get(), kBlock);
        if (got < 0) return std::nullopt;
        hasher.add(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        // A file of exactly 65536 bytes takes a second, empty round, which leaves the hash as it
        // was.
        if (static_cast<std::size_t>(got) < kBlock) break;
    }
    return ContentHash{hasher.finish(), nodeFrom(st)};
}

std::optional<bool> sameFileContents(const std::string& first, const std::string& second) {
    Fd a(first);
    Fd b(second);
    if (a.get() < 0 || b.get() < 0) return std::nullopt;
    const auto bufferA = std::make_unique_for_overwrite<char[]>(kBlock);
    const auto bufferB = std::make_unique_for_overwrite<char[]>(kBlock);
    for (;;) {
        const ssize_t gotA = readFull(a.get(), bufferA.get(), kBlock);
        const ssize_t gotB = readFull(b.get(), bufferB.get(), kBlock);
        if (gotA < 0 || gotB < 0) return std::nullopt;
        // Lengths are compared first, so memcmp sees only bytes that both reads filled in.
        if (gotA != gotB || std::memcmp(bufferA.get(), bufferB.get(), static_cast<std::size_t>(gotA)) != 0) {
            return false;
        }
        if (static_cast<std::size_t>(gotA) < kBlock) return true;
    }
}

}  // namespace bw::platform
