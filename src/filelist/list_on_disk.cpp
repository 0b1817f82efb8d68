/*
 * Remembers a list's identity and content hash, and later tells whether the file is unchanged, was
 * appended to or was rewritten. ContentHasher works on bytes as they arrive, and listOnDiskOf()
 * makes the record from bytes held whole. checkListOnDisk() opens the path and leaves the
 * comparison to checkOpenList(), which hashes as many leading bytes as were loaded.
 */
#include "filelist/list_on_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "filelist/list_grammar.h"
#include "platform/regular_file.h"

namespace bw {

// Eight bytes at a time: a byte-wise hash costs as much as reading a list
// of some megabytes.
void ContentHasher::mix(std::uint64_t word) {
    hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
    // A product's low bits depend only on the low bits that went in; the shift brings high bits
    // down to them.
    hash_ ^= hash_ >> 29;
}

// The result does not depend on how the bytes are split into calls: "abc" then "defgh" fills one
// pending word and mixes it just as "abcdefgh" in one call does. Hashes taken piece by piece while
// reading can so be compared with contentHash() over the whole.
void ContentHasher::add(std::string_view bytes) {
    length_ += bytes.size();
    std::size_t at = 0;
    while (pendingBytes_ != 0 && at < bytes.size()) {
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at++])) << (8 * pendingBytes_);
        if (++pendingBytes_ == 8) {
            mix(pending_);
            pending_ = 0;
            pendingBytes_ = 0;
        }
    }
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
        } else {
            // Builds the word a little-endian host would load, so the hash is the same on both.
            for (unsigned i = 0; i < 8; ++i)
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        }
        mix(word);
    }
    // At most seven bytes are left here, and pending_ is empty if there are any.
    for (; at < bytes.size(); ++at) {
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at])) << (8 * pendingBytes_);
        ++pendingBytes_;
    }
}

// Changes no state, so bytes can still be added afterwards. The pending count and the length tell
// apart inputs that differ only in zero bytes at the end, which leave pending_ the same.
std::uint64_t ContentHasher::value() const {
    std::uint64_t hash = (hash_ ^ pending_ ^ (std::uint64_t{pendingBytes_} << 60)) * 0x9E3779B97F4A7C15ull;
    hash ^= length_;
    hash *= 0xC2B2AE3D27D4EB4Full;
    return hash ^ (hash >> 32);
}

std::uint64_t contentHash(std::string_view bytes) {
    ContentHasher hasher;
    hasher.add(bytes);
    return hasher.value();
}

ListOnDisk listOnDiskOf(const platform::FileIdentity& identity, std::string_view bytes) {
    ListOnDisk disk;
    disk.existed = true;
    disk.identity = identity;
    disk.contentKnown = true;
    disk.contentHash = contentHash(bytes);
    // True when bytes added behind would start a line of their own and be read: no end byte stops
    // the text, and no unfinished line would swallow them.
    disk.openEnded = bytes.find(kEndOfText) == std::string_view::npos && (bytes.empty() || bytes.back() == '\n');
    return disk;
}

namespace {

std::string tooLongText() {
    return "It is longer than " + std::to_string(kMostListBytes / (1024 * 1024)) +
           " MB, more than any list that can be read whole";
}

// The whole file behind `fd`, up to kMostListBytes; false on a read error
// (errno tells) or when there is more (then `tooLong`).
bool readAll(int fd, std::string& bytes, bool& tooLong) {
    tooLong = false;
    struct stat st;
    // Refuses a large file before reading any of it; the test in the loop catches one that grows
    // meanwhile, or whose fstat failed.
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kMostListBytes) {
        tooLong = true;
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (bytes.size() + static_cast<std::size_t>(n) > kMostListBytes) {
            tooLong = true;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

void learnListContent(const std::string& hostPath, ListOnDisk& disk) {
    if (!disk.existed || disk.contentKnown) return;
    auto opened = platform::openRegularFile(hostPath);
    if (!opened) return;
    std::string bytes;
    const auto identity = platform::identityOf(opened->get());
    bool tooLong = false;
    const bool read = readAll(opened->get(), bytes, tooLong);
    // The content is taken over only if the file is still the one the load saw and all its bytes
    // came; otherwise disk stays as it was, its content unknown.
    if (!read || !identity || *identity != disk.identity ||
        bytes.size() != static_cast<std::size_t>(disk.identity.size))
        return;
    disk = listOnDiskOf(disk.identity, bytes);
}

DiskCheck checkListOnDisk(const std::string& hostPath, const ListOnDisk& loaded) {
    DiskCheck check;
    auto opened = platform::openRegularFile(hostPath);
    if (!opened) {
        // A list absent both at the load and now counts as unchanged; one that has gone since
        // counts as rewritten.
        if (errno == ENOENT) {
            check.change = loaded.existed ? DiskChange::Rewritten : DiskChange::Unchanged;
            return check;
        }
        check.change = DiskChange::Unreadable;
        check.reason = opened.reason();
        return check;
    }
    return checkOpenList(opened->get(), loaded);
}

// Reads from the descriptor's current position without seeking, so it must stand at the file's
// start.
DiskCheck checkOpenList(int fd, const ListOnDisk& loaded) {
    DiskCheck check;
    check.existsNow = true;
    std::string bytes;
    const auto identity = platform::identityOf(fd);
    bool tooLong = false;
    const bool readFailed = !identity || !readAll(fd, bytes, tooLong);
    // Kept at once, before later calls can change errno. A list that is too long sets no errno, so
    // its reason comes from tooLongText().
    const int savedErrno = errno;
    if (readFailed) {
        check.change = DiskChange::Unreadable;
        check.reason = tooLong ? tooLongText() : std::string(std::strerror(savedErrno));
        return check;
    }
    check.current = *identity;
    // The identity of what is checked must be that of what is read.
    check.current.size = static_cast<std::int64_t>(bytes.size());
    check.now = listOnDiskOf(check.current, bytes);
    if (!loaded.existed) {
        check.change = DiskChange::Rewritten;
        return check;
    }
    // With no hash to compare, the identity alone decides, and even a plain append is told as
    // rewritten.
    if (!loaded.contentKnown) {
        check.change = check.current == loaded.identity ? DiskChange::Unchanged : DiskChange::Rewritten;
        return check;
    }
    const auto loadedSize = static_cast<std::size_t>(loaded.identity.size);
    // Loaded with 100 bytes and now 130: the first 100 are hashed, and if they match, the other 30
    // are the candidate for an append. With 90 now, the size alone settles it.
    if (bytes.size() < loadedSize || contentHash(std::string_view(bytes).substr(0, loadedSize)) != loaded.contentHash) {
        check.change = DiskChange::Rewritten;
        return check;
    }
    if (bytes.size() == loadedSize) {
        check.change = DiskChange::Unchanged;
        return check;
    }
    // Here the added bytes would continue the last line or lie behind an end byte, so they cannot
    // be taken as new lines.
    if (!loaded.openEnded) {
        check.change = DiskChange::Rewritten;
        return check;
    }
    check.change = DiskChange::Appended;
    check.appended = bytes.substr(loadedSize);
    return check;
}

}  // namespace bw
