#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bw::platform {
namespace {

// The failure with errno left as the system set it, for callers that tell
// "no such file" from the rest.
Failure keepingErrno(std::string text, int error) {
    Failure failed = failure(std::move(text));
    errno = error;
    return failed;
}

Result<OpenFile> checked(int fd, int flags, AfterOpen after) {
    if (fd < 0) return keepingErrno(std::strerror(errno), errno);
    OpenFile file(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return keepingErrno(std::strerror(errno), errno);
    if (!S_ISREG(st.st_mode)) return keepingErrno(notAFileText(st.st_mode), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    file = OpenFile(file.release(), st.st_size);
    if (after == AfterOpen::LeftNonBlocking) return file;
    // Only the open had to be one that cannot wait; reads and writes of a
    // file go as usual. The status flags are the caller's (those the call
    // cannot change are left as they are): no call to ask for them first,
    // for every list of a scan is opened here.
    if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return keepingErrno(std::strerror(errno), errno);
    return file;
}

constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

void OpenFile::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string notAFileText(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);  // the words every other message about a directory uses
    if (S_ISFIFO(mode)) return "It is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "It is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a file";
    return "It is not an ordinary file";
}

Result<OpenFile> openRegularFile(const std::string& hostPath, int flags, mode_t mode, AfterOpen after) {
    return checked(::open(hostPath.c_str(), flags | kOpenFlags, mode), flags, after);
}

Result<OpenFile> openRegularFileAt(int directoryFd, const std::string& name, int flags, AfterOpen after) {
    return checked(::openat(directoryFd, name.c_str(), flags | kOpenFlags), flags, after);
}

ssize_t readWaiting(int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return n;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_NONBLOCK) == 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            errno = EAGAIN;
            return -1;
        }
    }
}

}  // namespace bw::platform
