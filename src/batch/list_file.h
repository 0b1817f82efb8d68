#pragma once
// A generated list on disk. It is written under a temporary name and takes
// the list's name only when complete, so a killed run leaves the previous
// list and a caller never downloads half of one. The first failure to create
// or write it is told on standard output with the file's name and the reason;
// after that the list takes no more writes and the previous list stays.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"

namespace bw::batch {

struct ListFileName {
    std::string_view role;     // "all-files list"
    std::string_view keyword;  // "AllFilesList", for the message when it is not set
};

class ListFile {
public:
    ListFile(ListFileName name, std::string dosPath, const platform::DriveTable& drives);
    ~ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // Starts the new list with `header`.
    bool create(std::string_view header);
    // Goes on with the created list (starts an empty one if none was created).
    bool openForAppend();
    void write(std::string_view bytes);
    // From now on the bytes written are CP437 list text to be stored in UTF-8.
    void writeInUtf8() { utf8_ = true; }
    // A large list's data is synced on a thread of its own as it is written,
    // for a run that makes the lists on threads anyway (before create()).
    void syncAheadOnThread() { syncAhead_ = true; }
    // Pushes buffered bytes to the file so that a failure shows now.
    bool flush();
    // Puts the complete list in place of the previous one. A list that was
    // created and never closed is put in place when the ListFile goes,
    // unless it goes with an exception (the run did not end as it should).
    bool close();
    // Drops the new list unfinished, for a run that could not read the BBS:
    // the previous list stays as it was.
    void abandon();

    // For lists that are packed: close() only completes the list, which is
    // put in place by publish() or dropped by abandon(), so that a run
    // ended before its packed lists are in place changes nothing.
    void holdUntilPublished() { held_ = true; }
    bool held() const { return held_ && atomic_ != nullptr; }
    // The completed held list's bytes into a new file at `hostPath`.
    platform::Result<> copyHeldInto(const std::string& hostPath) const;
    // Puts the held list in place.
    bool publish();

    bool failed() const { return failed_; }
    // The host path, empty when the DOS path maps to nothing.
    const std::string& hostPath() const { return hostPath_; }
    const std::string& dosPath() const { return dosPath_; }

private:
    bool open(std::string_view action);
    void fail(std::string_view action, std::string_view reason);
    bool commit();
    bool failFromErrno(std::string_view action);

    ListFileName name_;
    std::string dosPath_;
    std::string hostPath_;
    bool failed_ = false;
    bool utf8_ = false;
    bool held_ = false;
    bool syncAhead_ = false;
    std::string converted_;  // kept from one write to the next
    // The stream's buffer: given to setvbuf, or the C library would use a
    // block-sized one and write a large list in thousands of small writes.
    // It is declared before the stream so that it outlives the stream's close.
    std::unique_ptr<char[]> buffer_;
    // A device or pipe named as the list is written in place; anything else
    // goes through the temporary file.
    platform::FileHandle file_;
    std::unique_ptr<platform::AtomicFile> atomic_;
    std::string pending_;  // bytes for atomic_ not yet written
};

}  // namespace bw::batch
