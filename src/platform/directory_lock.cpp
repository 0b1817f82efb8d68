/*
 * Takes an exclusive flock on a directory by polling, and hands it over as a move-only object that
 * owns the descriptor. acquire() tries without blocking, sleeps and tries again until the
 * deadline, since flock itself has no timeout. An fd_ of -1 means nothing is held.
 */
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace bw::platform {

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

}  // namespace

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    // Without this check a self-move would release the lock it is meant to keep.
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DirectoryLock::~DirectoryLock() { release(); }

void DirectoryLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor lets the lock go
    // Makes a second release() do nothing, rather than close a number the system may have given to
    // another file.
    fd_ = -1;
}

Result<DirectoryLock> DirectoryLock::acquire(const std::string& hostDirectory, std::chrono::milliseconds patience) {
    const std::string directory = hostDirectory.empty() ? "." : hostDirectory;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Nothing to take turns on: what the caller writes there fails by itself, and says why.
    if (fd < 0) return DirectoryLock();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DirectoryLock(fd);
        const int error = errno;
        if (error == EINTR) continue;
        if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF) {
            ::close(fd);
            return DirectoryLock();
        }
        if (error != EWOULDBLOCK) {
            ::close(fd);
            return failure("Cannot lock the directory " + directory + ": " + std::strerror(error));
        }
        // Checked after a try, so a patience of 0 still gives one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            // The division drops the rest: 1500 ms is told as 1 second.
            return failure("Another run of the program kept the directory " + directory + " locked for " +
                           std::to_string(patience.count() / 1000) + " seconds");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace bw::platform
