/*
 * Reads a whole list through one descriptor, so that the checks, the identity and the bytes all
 * belong to the same open file even if its name is given to another meanwhile. The kind and size
 * are checked before the first read, and the identity is joined with the bytes at the end.
 */
#include "filelist/list_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bw {

platform::Result<ListBytes> readListBytes(const std::string& hostPath) {
    ListBytes list;
    // Non-blocking, so that a FIFO under the list's name cannot hold the open up.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // No such name, or a path through something that is no directory, means there is no list:
        // the default ListBytes goes back as a success.
        if (errno != ENOENT && errno != ENOTDIR) return platform::failure(std::strerror(errno));
        return list;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // The reason is copied before close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return platform::failure(why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return platform::failure(S_ISDIR(st.st_mode) ? std::string(std::strerror(EISDIR))
                                                     : "It is not an ordinary file");
    }
    // A list of exactly kMostListBytes still passes.
    if (static_cast<std::uint64_t>(st.st_size) > kMostListBytes) {
        ::close(fd);
        return platform::failure("It is larger than " + std::to_string(kMostListBytes >> 20) + " MiB");
    }
    const auto identity = platform::identityOf(fd);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return platform::failure(why);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The size seen by fstat binds nobody: a file that grows during the read is stopped here.
        if (bytes.size() > kMostListBytes) {
            ::close(fd);
            return platform::failure("It is larger than " + std::to_string(kMostListBytes >> 20) + " MiB");
        }
    }
    ::close(fd);
    if (!identity) {
        return platform::failure(std::strerror(errno));
    }
    // What was read is what is compared later: a file that grew during the
    // read is taken as the version whose bytes are at hand.
    platform::FileIdentity read = *identity;
    read.size = static_cast<std::int64_t>(bytes.size());
    list.onDisk = listOnDiskOf(read, bytes);
    list.bytes = std::move(bytes);
    return list;
}

}  // namespace bw
