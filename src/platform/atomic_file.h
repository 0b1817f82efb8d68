#pragma once
// A file that appears under its name only when it is complete. It is written
// unnamed where the file system allows it (a crash then leaves nothing), or
// else under a hidden name that carries the writer's process id, so that a
// later run can tell a file whose writer is gone from one still being written.
#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

#include "platform/result.h"

namespace bw::platform {

class AtomicFile {
public:
    explicit AtomicFile(std::string targetHostPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the unfinished file in the target's directory, with the
    // target's permissions when it exists. A target that cannot be examined
    // (any failure but "no such file") is a failure.
    Result<> open();
    Result<> write(std::string_view bytes);
    // Syncs the data; the file stays open and unpublished.
    Result<> finish();
    // Sets the finished file's last-write time (before commit).
    Result<> setLastWrite(std::time_t t);
    // Puts the finished file in place of the target in one step and syncs
    // the directory. When it fails the target is as it was.
    Result<> commit();
    // The temporary name, empty while the file is unnamed.
    const std::string& temporaryPath() const { return tempPath_; }

private:
    Result<> giveTemporaryName();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool unnamed_ = false;
    bool committed_ = false;
    bool finished_ = false;
    std::string failure_;  // the first write or sync error; commit() then refuses
    off_t written_ = 0;    // bytes written so far
    off_t handedOn_ = 0;   // bytes whose way to the disk has been started
};

// A hidden name for a temporary file beside `name` in `hostDirectory`,
// marked with the writer's process id (this process's unless given) and
// this machine's name.
std::string temporaryNameFor(const std::string& hostDirectory, std::string_view name, pid_t writer = ::getpid());

// Removes the temporary files of this program in `hostDirectory` whose
// writer, a process of this machine, is no longer running. Returns how many
// went.
int removeStrandedTemporaries(const std::string& hostDirectory);

// Whether `name` is one of this program's temporary names; *writer and
// *host get the process id and machine it carries.
bool isTemporaryName(std::string_view name, pid_t* writer = nullptr, std::string* host = nullptr);

// Syncs a directory, so that renames in it survive a power cut.
Result<> syncDirectory(const std::string& hostDirectory);

}  // namespace bw::platform
