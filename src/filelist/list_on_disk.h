#pragma once
// What the list on disk was when it was read, and what became of it since:
// another program (an upload processor) may append lines to FILES.BBS, or
// rewrite it, while the sysop edits the area.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/replace_with_backup.h"

namespace bw {

struct ListOnDisk {
    bool existed = false;
    platform::FileIdentity identity;
    bool contentKnown = false;  // contentHash and openEnded are filled in
    std::uint64_t contentHash = 0;
    // The read took every byte, and the last line was ended: lines that
    // another program adds behind it are lines of their own.
    bool openEnded = true;
};

// A hash of a list's bytes, to tell the same contents again.
std::uint64_t contentHash(std::string_view bytes);

// contentHash of bytes that come piece by piece (a list read through a
// buffer): the pieces may end anywhere.
class ContentHasher {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t hash_ = 14695981039346656037ull;
    std::uint64_t pending_ = 0;  // the bytes of an unfinished word
    unsigned pendingBytes_ = 0;
    std::uint64_t length_ = 0;
};

// The record of `bytes`, just read from a file of `identity`.
ListOnDisk listOnDiskOf(const platform::FileIdentity& identity, std::string_view bytes);

// Fills in the content of `disk`, which a load gives only the identity of,
// by reading the file again; when the file is no longer that version the
// content stays unknown (and any later difference counts as a rewrite).
void learnListContent(const std::string& hostPath, ListOnDisk& disk);

enum class DiskChange {
    Unchanged,   // as it was read (or still absent)
    Appended,    // the bytes that were read, with more lines behind them
    Rewritten,   // anything else, a removal included
    Unreadable,  // the file cannot be read now
};

struct DiskCheck {
    DiskChange change = DiskChange::Unchanged;
    std::string appended;           // the added bytes, for Appended
    platform::FileIdentity current; // the version on disk now
    ListOnDisk now;                 // the same with its content, when it was read
    bool existsNow = false;
    std::string reason;             // for Unreadable
};

// No list that loads whole comes near this size (2048 entries of the longest
// lines the loader keeps): a list on disk is never read past it.
constexpr std::uint64_t kMostListBytes = std::uint64_t{64} * 1024 * 1024;

// Compares the file at `hostPath` with what was read. A file that is no
// ordinary file, or longer than kMostListBytes, is Unreadable with the reason.
DiskCheck checkListOnDisk(const std::string& hostPath, const ListOnDisk& loaded);

// The same for a list already open (the file a save replaced, at hand as
// its backup), read from where its descriptor stands.
DiskCheck checkOpenList(int fd, const ListOnDisk& loaded);

}  // namespace bw
