#include "batch/list_file.h"

#include <cerrno>
#include <cstring>

#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

ListFile::ListFile(ListFileName name, std::string dosPath, const platform::DriveTable& drives)
    : name_(name), dosPath_(std::move(dosPath)) {
    if (!dosPath_.empty()) {
        if (auto host = platform::hostPath(drives, dosPath_)) hostPath_ = std::move(*host);
    }
}

ListFile::~ListFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool ListFile::create(std::string_view header) {
    if (!open("wb", "create")) return false;
    write(header);
    return close();
}

bool ListFile::openForAppend() { return open("ab", "open"); }

bool ListFile::open(const char* mode, std::string_view action) {
    if (failed_) return false;
    if (dosPath_.empty()) {
        fail(action, std::string("no ") + std::string(name_.keyword) + " line in BRINDLEW.CFG");
        return false;
    }
    if (hostPath_.empty()) {
        fail(action, "its drive has no Drive line in BRINDLEW.CFG");
        return false;
    }
    file_ = std::fopen(hostPath_.c_str(), mode);
    if (file_ == nullptr) return failFromErrno(action);
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    return true;
}

void ListFile::write(std::string_view bytes) {
    if (file_ == nullptr || failed_ || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failFromErrno("write");
}

bool ListFile::flush() {
    if (file_ == nullptr || failed_) return !failed_;
    errno = 0;
    if (std::fflush(file_) != 0) return failFromErrno("write");
    return true;
}

bool ListFile::close() {
    if (file_ == nullptr) return !failed_;
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed) errno = flushError;
    if (!flushed || !closed) return failFromErrno("write");
    return true;
}

bool ListFile::failFromErrno(std::string_view action) {
    const int error = errno;
    fail(action, error != 0 ? std::strerror(error) : "short write");
    return false;
}

void ListFile::fail(std::string_view action, std::string_view reason) {
    if (failed_) return;
    failed_ = true;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    platform::writeMessage("Unable to ");
    platform::writeMessage(action);
    platform::writeMessage(" the ");
    platform::writeMessage(name_.role);
    if (!dosPath_.empty()) {
        platform::writeMessage(" ");
        platform::writeGlyphs(dosPath_);
    }
    platform::writeMessage(": ");
    platform::writeGlyphs(reason);
    platform::writeMessage("\n");
    platform::flushOutput();
}

}  // namespace bw::batch
