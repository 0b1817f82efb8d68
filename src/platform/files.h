#pragma once
// File system calls on host paths (see dos_path.h for turning a DOS path into
// one). Only ordinary files count: sub-directories, devices and names that
// begin with a dot (hidden on this host) are never found.
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/result.h"

namespace bw::platform {

struct FileInfo {
    std::string name;        // the host's spelling
    std::int64_t size = 0;   // bytes
    std::time_t lastWrite = 0;
    std::uint16_t fatDate = 0;  // last-write date as a FAT date word, local time
};

// FAT date word from a time: bits 15-9 year-1980, 8-5 month, 4-0 day (local time).
// Years before 1980 give 0.
std::uint16_t fatDateOf(std::time_t t);

// fatDateOf for many files in turn: prepareFatDates() before the batch (it
// notices a changed TZ), then batchFatDateOf() for each file, which costs a
// few localtime calls per distinct day instead of one per file.
void prepareFatDates();
std::uint16_t batchFatDateOf(std::time_t t);

// Information on an ordinary, non-hidden file; nullopt otherwise.
std::optional<FileInfo> statFile(const std::string& hostPath);
bool isOrdinaryFile(const std::string& hostPath);

// One scan of a directory with every ordinary file, names folded for a
// case-insensitive lookup. An unreadable directory gives an empty index.
class DirectoryIndex {
public:
    static DirectoryIndex scan(const std::string& hostDirectory);
    // Replaces the contents with a scan of `hostDirectory`, reusing this
    // index's memory: a loader that keeps one index allocates nothing per
    // directory once it has seen its largest one.
    void rescan(const std::string& hostDirectory);
    void clear();
    // Exact spelling first, then without regard to case; nullptr when absent
    // or when the name is not a plain file name.
    const FileInfo* find(std::string_view name) const;
    const std::vector<FileInfo>& files() const { return files_; }

private:
    struct Entry {  // one file as the scan found it, before sorting
        std::uint32_t nameStart = 0;
        std::uint32_t nameLength = 0;
        std::uint64_t foldedPrefix = 0;  // first 8 folded bytes, big-endian, for a cheap first comparison
        std::int64_t size = 0;
        std::time_t lastWrite = 0;
    };
    std::string_view foldedName(std::size_t file) const;

    std::vector<FileInfo> files_;       // sorted by folded name, then by name
    std::string folded_;                // the folded names in files_ order, back to back
    std::vector<std::uint32_t> foldedEnd_;  // end of each folded name in folded_
    std::vector<std::uint32_t> slots_;  // open-addressing hash of folded names: first file of each + 1, 0 empty
    // Scratch of the scan, kept for the next one.
    std::string names_;
    std::string foldedScratch_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;
};

// The host path of `name` in `hostDirectory` as it exists (case-insensitive),
// or nullopt. A name that is not a plain file name is never found.
std::optional<std::string> findInDirectory(const std::string& hostDirectory, std::string_view name);

// The whole file's bytes, when it is an ordinary file of at most `most`
// bytes (a bigger one is a failure that says so, and is not read).
Result<std::string> readWholeFile(const std::string& hostPath,
                                  std::size_t most = std::numeric_limits<std::size_t>::max());

// The first `most` bytes of an ordinary file, or all of a shorter one;
// `more` tells that the file goes on past them.
Result<std::string> readFileStart(const std::string& hostPath, std::size_t most, bool& more);

Result<> removeFile(const std::string& hostPath);
Result<> renameFile(const std::string& from, const std::string& to);

// Sets the last-write (and access) time.
Result<> setLastWrite(const std::string& hostPath, std::time_t t);

// strerror of errno, for messages.
std::string lastErrorText();

}  // namespace bw::platform
