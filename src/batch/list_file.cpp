#include "batch/list_file.h"

#include <cerrno>
#include <cstring>

#include "batch/list_utf8.h"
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
    file_ = platform::FileHandle::open(hostPath_, mode);
    if (!file_) return failFromErrno(action);
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kBufferSize);
    return true;
}

void ListFile::write(std::string_view bytes) {
    if (!file_ || failed_ || bytes.empty()) return;
    if (utf8_) {
        converted_.clear();
        appendListTextAsUtf8(converted_, bytes);
        bytes = converted_;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) failFromErrno("write");
}

bool ListFile::flush() {
    if (!file_ || failed_) return !failed_;
    errno = 0;
    if (std::fflush(file_.get()) != 0) return failFromErrno("write");
    return true;
}

bool ListFile::close() {
    if (!file_) return !failed_;
    errno = 0;
    const bool flushed = std::fflush(file_.get()) == 0;
    const int flushError = errno;
    errno = 0;
    const bool closed = file_.close();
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
    file_.close();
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
