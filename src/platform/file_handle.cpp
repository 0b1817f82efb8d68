/*
 * Opens, hands over and closes a C stream, with file_ null whenever nothing is owned.
 */
#include "platform/file_handle.h"

namespace bw::platform {

FileHandle FileHandle::open(const std::string& hostPath, const char* mode) {
    return FileHandle(std::fopen(hostPath.c_str(), mode));
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        file_ = other.file_;
        other.file_ = nullptr;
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
