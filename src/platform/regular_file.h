#pragma once
// Opening what must be an ordinary file (a list, the settings, an archive, an
// area's file): a FIFO, a device, a socket or a directory under such a name
// is told as not a file, and opening it never waits (a FIFO without a writer
// would hold the open for ever, a terminal would become the controlling one).
#include <cstddef>
#include <string>
#include <sys/types.h>

#include "platform/result.h"

namespace bw::platform {

// An open descriptor that is closed when its owner goes.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(int fd, off_t sizeWhenOpened = -1) : fd_(fd), sizeWhenOpened_(sizeWhenOpened) {}
    ~OpenFile() { reset(); }
    OpenFile(OpenFile&& other) noexcept : sizeWhenOpened_(other.sizeWhenOpened_) { fd_ = other.release(); }
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            reset();
            sizeWhenOpened_ = other.sizeWhenOpened_;
            fd_ = other.release();
        }
        return *this;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int get() const { return fd_; }
    // The file's size as the check at its open saw it; -1 when not known.
    off_t sizeWhenOpened() const { return sizeWhenOpened_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

private:
    int fd_ = -1;
    off_t sizeWhenOpened_ = -1;
};

// What the descriptor is after the open: blocking as usual, or left as it was
// opened, non-blocking, for a reader that only reads it through read(2) and
// waits itself where a read would have to (see readWaiting): on the usual
// file systems the flag changes nothing for a file, and a scan that opens
// thousands of lists spares a call each.
enum class AfterOpen { Blocking, LeftNonBlocking };

// Opens `hostPath` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND ...; with
// O_CREAT a new file gets `mode`) when it is an ordinary file; the
// descriptor then blocks as usual. Otherwise a failure with the reason
// ("It is a FIFO, not a file"), and errno as the system set it (EINVAL for
// something that is no file, EISDIR for a directory).
Result<OpenFile> openRegularFile(const std::string& hostPath, int flags = 0, mode_t mode = 0666,
                                 AfterOpen after = AfterOpen::Blocking);

// The same for `name` in the directory open as `directoryFd`.
Result<OpenFile> openRegularFileAt(int directoryFd, const std::string& name, int flags = 0,
                                   AfterOpen after = AfterOpen::Blocking);

// read(2) that waits as a blocking descriptor would: a read of a descriptor
// left non-blocking that would have had to wait makes it blocking and reads
// again; an interrupted read is read again.
ssize_t readWaiting(int fd, void* buffer, std::size_t size);

// Why something of this type is no file, for messages: "It is a FIFO, not a
// file" ("Is a directory" for a directory).
std::string notAFileText(mode_t mode);

}  // namespace bw::platform
