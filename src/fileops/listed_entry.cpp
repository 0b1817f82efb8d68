/*
 * Rewrites a file's existing list entry through putEntryIntoList and reduces the result to
 * replaced or not listed.
 */
#include "fileops/listed_entry.h"

#include "filelist/list_entry_update.h"

namespace bw::fileops {

platform::Result<ListedEntry> replaceListedEntry(const std::string& listHostPath, std::string_view name,
                                                 std::string_view entryLines) {
    const auto updated = putEntryIntoList(listHostPath, name, entryLines, EntryWhenUnlisted::Leave);
    if (!updated) return platform::failure(updated.reason());
    // Any placement other than Replaced comes back as NotListed, which tells the caller to append.
    return updated->placement == EntryPlacement::Replaced ? ListedEntry::Replaced : ListedEntry::NotListed;
}

}  // namespace bw::fileops
