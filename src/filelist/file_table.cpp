#include "filelist/file_table.h"

#include <new>

#include "platform/std_output.h"

namespace bw {

bool FileTable::allocate() {
    if (allocated()) return true;
    try {
        slots_.resize(kFileTableSlots);
    } catch (const std::bad_alloc&) {
        platform::writeMessage("Niet genoeg geheugen voor file-records\n");
        std::vector<FileRecord>().swap(slots_);
        return false;
    }
    // Every buffer gets its full size now, so that loading, editing and
    // sorting never allocate later on. The run ends after a failure, so the
    // first one is the only one told.
    try {
        for (FileRecord& slot : slots_) slot.description.reserve(kMaxDescriptionLength + 1);
    } catch (const std::bad_alloc&) {
        platform::writeMessage("Niet genoeg geheugen voor file-description\n");
        // A slot without its storage must never be used: give up the table.
        std::vector<FileRecord>().swap(slots_);
        return false;
    }
    return true;
}

void FileTable::allocateGrowing() {
    if (!allocated()) slots_.resize(kFileTableSlots);
}

void FileTable::dropBuffers() {
    for (FileRecord& slot : slots_) {
        std::string().swap(slot.name);
        std::string().swap(slot.description);
    }
}

void FileTable::removeEntry(int position, int last) {
    if (position < 0) return;
    if (last >= capacity()) last = capacity() - 1;
    // Upwards, so that each slot is copied before it is overwritten; the
    // description is copied into the lower slot's own buffer.
    for (int k = position; k < last; ++k) {
        FileRecord& to = slots_[static_cast<std::size_t>(k)];
        const FileRecord& from = slots_[static_cast<std::size_t>(k + 1)];
        to.name = from.name;
        to.size = from.size;
        to.date = from.date;
        to.flags = from.flags;
        to.description = from.description;
    }
}

}  // namespace bw
