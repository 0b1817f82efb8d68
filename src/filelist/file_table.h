#pragma once
// The file table: one area's list in memory, 2048 slots allocated once at
// start-up and reused for every area.
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

constexpr int kFileTableSlots = 2048;
constexpr int kMaxDescriptionLength = 1535;
constexpr unsigned char kLineSeparator = 0xA7;  // joins description lines

// The bits of FileRecord::flags. Constants rather than an enum: one record
// holds both (a tagged comment), and they are stored, combined and tested as
// the record's int.
constexpr std::int32_t kFlagTagged = 1;
constexpr std::int32_t kFlagComment = 2;

struct FileRecord {
    std::string name;        // empty for comment and blank entries; never cut
    std::int64_t size = 0;   // bytes; files past 2 GB are common on CD-ROM areas
    std::int32_t date = 0;   // FAT date word
    std::int32_t flags = 0;  // bit 0 tagged, bit 1 comment
    std::string description;  // lines joined by 0xA7, at most 1535 characters

    bool tagged() const { return (flags & kFlagTagged) != 0; }
    bool comment() const { return (flags & kFlagComment) != 0; }
};

class FileTable {
public:
    // Allocates all slots (descriptions reserved to their full size). Returns
    // false when memory ran out; the messages have been written to stdout.
    bool allocate();
    // The slots alone, their buffers growing with what they hold: for a table
    // that is only loaded and written out, never edited. Throws when memory
    // runs out.
    void allocateGrowing();
    // Gives back the memory of every slot's texts (a table made by
    // allocateGrowing that held a big list); the slots stay, empty.
    void dropBuffers();
    bool allocated() const { return !slots_.empty(); }

    FileRecord& operator[](int position) { return slots_[static_cast<std::size_t>(position)]; }
    const FileRecord& operator[](int position) const { return slots_[static_cast<std::size_t>(position)]; }
    int capacity() const { return static_cast<int>(slots_.size()); }

    // Removes the entry at `position` of a list ending at `last` by moving
    // later entries down (name, size, date, flags, description). The caller
    // lowers its last by one.
    void removeEntry(int position, int last);

private:
    std::vector<FileRecord> slots_;
};

// Whether bit `bit` (0-15) of `word` is set.
inline bool flagBit(std::int32_t word, int bit) { return ((word >> bit) & 1) != 0; }

// Tag toggling as the table defines it: add or subtract bit 0.
inline void toggleTag(FileRecord& record) { record.flags ^= kFlagTagged; }
inline void tag(FileRecord& record) { record.flags |= kFlagTagged; }
// Clears bit 0 alone: the comment bit and the rest stay.
inline void untag(FileRecord& record) { record.flags &= ~kFlagTagged; }

}  // namespace bw
