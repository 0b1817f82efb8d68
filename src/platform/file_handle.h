#pragma once
// The one owner of C streams: a stream opened through it is closed when its
// owner goes, on every path out of the code that opened it.
#include <cstdio>
#include <string>

namespace bw::platform {

class FileHandle {
public:
    FileHandle() = default;
    // Takes over a stream opened elsewhere (fdopen); nullptr owns nothing.
    explicit FileHandle(std::FILE* file) : file_(file) {}
    // fopen on a host path; an empty handle when that fails (failure() says
    // why). Reading and appending open only an ordinary file, without ever
    // waiting in the open (a FIFO, a device).
    static FileHandle open(const std::string& hostPath, const char* mode);

    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept : file_(other.file_), failure_(std::move(other.failure_)) {
        other.file_ = nullptr;
    }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

    // Closes now. False when the close failed, and fclose can report a write
    // that failed only when it was flushed; true when there was nothing open.
    bool close();

    // Why open() gave nothing, in plain words.
    const std::string& failure() const { return failure_; }

private:
    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace bw::platform
