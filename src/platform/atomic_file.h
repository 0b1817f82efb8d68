#pragma once
// A file that appears under its name only when it is complete. It is written
// unnamed where the file system allows it (a crash then leaves nothing), or
// else under a hidden name that carries the writer's process id, so that a
// later run can tell a file whose writer is gone from one still being written.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/data_sync_ahead.h"
#include "platform/result.h"

namespace bw::platform {

class AtomicFile {
public:
    explicit AtomicFile(std::string targetHostPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the unfinished file in the target's directory, with the
    // target's owner, group and mode when it exists (a failure when they
    // cannot be given). A target that cannot be examined (any failure but
    // "no such file") is a failure.
    Result<> open();
    Result<> write(std::string_view bytes);
    // From now on a large file's data is also synced on a thread of its own
    // as it is written (for a writer whose other threads make the rest), so
    // that finish() waits for its last part only.
    void syncAheadOnThread() { syncAheadWanted_ = true; }
    // Syncs the data; the file stays open and unpublished.
    Result<> finish();
    // Sets the finished file's last-write time (before commit).
    Result<> setLastWrite(std::time_t t);
    // Puts the finished file in place of the target in one step and syncs
    // the directory. When it fails the target is as it was, unless
    // committed() says the file is in place and only the sync failed (the
    // failure is then the sync's reason alone).
    Result<> commit();
    bool committed() const { return committed_; }
    // Writes the bytes written so far into a new file at `hostPath` (0600),
    // for a program that needs them under a name of their own before the
    // file is put in place. The file itself stays as it is.
    Result<> copyInto(const std::string& hostPath) const;
    // The temporary name, empty while the file is unnamed.
    const std::string& temporaryPath() const { return tempPath_; }

private:
    Result<> giveTemporaryName();
    Result<> takeOwnerAndMode(const struct stat& old);
    Result<> giveMode(mode_t mode);
    void discard();
    // Waits for the syncs ahead, keeping their first failure.
    void stopSyncAhead();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool unnamed_ = false;
    bool committed_ = false;
    bool finished_ = false;
    std::string failure_;  // the first write or sync error; commit() then refuses
    off_t written_ = 0;    // bytes written so far
    off_t handedOn_ = 0;   // bytes whose way to the disk has been started
    bool syncAheadWanted_ = false;
    std::unique_ptr<DataSyncAhead> syncAhead_;  // made once the file is large
};

// Puts a copy of the file at `sourceHostPath` in place of `targetHostPath`
// as AtomicFile does: whole or not at all, with the owner, group and mode of
// the file it replaces (a new one gets the usual mode) and the source's
// last-write time. `inPlace` tells, on a failure, that the copy is in place
// all the same and only the directory's sync failed.
Result<> installCopy(const std::string& sourceHostPath, const std::string& targetHostPath, bool& inPlace);

// A hidden name for a temporary file beside `name` in `hostDirectory`,
// marked with the writer's process id (this process's unless given) and
// this machine's name.
std::string temporaryNameFor(const std::string& hostDirectory, std::string_view name, pid_t writer = ::getpid());

// Removes the temporary files of this program in `hostDirectory` whose
// writer, a process of this machine, is no longer running. Returns how many
// went. Nothing else is ever removed.
int removeStrandedTemporaries(const std::string& hostDirectory);
// The same for those of `names` (a listing of the directory already read,
// or the temporary names in it) that still are such files now.
int removeStrandedTemporariesAmong(const std::string& hostDirectory, const std::vector<std::string>& names);

// The names of those files, left where they are (for a check that reports them).
std::vector<std::string> strandedTemporaries(const std::string& hostDirectory);

// What a temporary name carries about its writer.
struct TemporaryName {
    pid_t writer = 0;
    std::string host;
    std::uint64_t startTime = 0;  // clock ticks after the boot; 0 in names of earlier versions
    std::string boot;             // the boot's id, first digits; empty in names of earlier versions
};
std::optional<TemporaryName> parseTemporaryName(std::string_view name);

// The writer of a temporary of this machine has ended: no process has its
// id, or the one that has it started at another time or in another boot.
bool writerIsGone(const TemporaryName& name);

// Whether `name` is one of this program's temporary names; *writer and
// *host get the process id and machine it carries.
bool isTemporaryName(std::string_view name, pid_t* writer = nullptr, std::string* host = nullptr);

// Syncs a directory, so that renames in it survive a power cut.
Result<> syncDirectory(const std::string& hostDirectory);

}  // namespace bw::platform
