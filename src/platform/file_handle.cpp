#include "platform/file_handle.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace bw::platform {

FileHandle FileHandle::open(const std::string& hostPath, const char* mode) {
    // Writing from the start may go to a device on purpose (a list sent to
    // a printer or a terminal); reading and appending are for files only.
    const bool reading = mode[0] == 'r';
    if (!reading && mode[0] != 'a') {
        FileHandle written(std::fopen(hostPath.c_str(), mode));
        if (!written) written.failure_ = std::strerror(errno);
        return written;
    }
    const bool both = std::strchr(mode, '+') != nullptr;
    const int access = both ? O_RDWR : reading ? O_RDONLY : O_WRONLY;
    auto opened = openRegularFile(hostPath, access | (reading ? 0 : O_APPEND | O_CREAT));
    if (!opened) {
        FileHandle none;
        none.failure_ = opened.reason();
        return none;
    }
    std::FILE* file = ::fdopen(opened->get(), mode);
    if (file == nullptr) {
        FileHandle none;
        none.failure_ = std::strerror(errno);
        return none;
    }
    opened->release();
    return FileHandle(file);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        file_ = other.file_;
        other.file_ = nullptr;
        failure_ = std::move(other.failure_);
    }
    return *this;
}

bool FileHandle::close() {
    if (file_ == nullptr) return true;
    std::FILE* file = file_;
    // Cleared first: even a failed fclose ends the stream, so it must not be closed again.
    file_ = nullptr;
    return std::fclose(file) == 0;
}

}  // namespace bw::platform
