#pragma once
// An advisory lock on a directory, so that the program's own runs that
// rewrite a file in it (the manager's save, the command-line Import) take
// turns: each reads what is there, decides and writes while the others wait.
// The lock is held by an open descriptor of the directory (flock), so it
// goes with the process: a run that is killed never leaves it behind, and
// nothing is written into the directory for it.
#include <chrono>
#include <string>

#include "platform/result.h"

namespace bw::platform {

class DirectoryLock {
public:
    DirectoryLock() = default;
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock on `hostDirectory` (empty: the current directory),
    // waiting at most `patience` for another holder to let go; a failure with
    // the reason when it stays locked. A directory that cannot be opened, or
    // a file system without locks, gives a lock that holds nothing (held()
    // is false): writing there fails by itself, or the callers' own check
    // of what they replace still stands.
    static Result<DirectoryLock> acquire(const std::string& hostDirectory, std::chrono::milliseconds patience);

    bool held() const { return fd_ >= 0; }
    void release();

private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace bw::platform
