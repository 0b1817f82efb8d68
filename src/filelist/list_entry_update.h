#pragma once
// One entry put into a list that another program (an upload processor) may
// append to at the same moment: a copy or a move into an area, an import.
// The list is read within the loader's bounds (a longer one, or one with a
// line past the loader's length, is a cut list and is told, not changed).
// An entry of a file the list already names is replaced in a new list that
// takes the old one's place with its owner and mode; any other entry is
// appended to the list itself, behind a tail that was checked on the very
// file it is written to. No list is ever cut down in place, and lines that
// another program appends while the list is being rewritten are carried
// over into the new one.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw {

enum class EntryPlacement {
    Replaced,  // the list's first entry of that name now holds the new lines
    Appended,  // the lines stand behind the list's text
    Created,   // there was no list: the lines are the new list
    Unlisted,  // only with EntryWhenUnlisted::Leave: the list names no such file, nothing was changed
};

enum class EntryWhenUnlisted { Append, Leave };

struct EntryUpdate {
    EntryPlacement placement = EntryPlacement::Unlisted;
    // A failure after the lines were in place (a sync), in plain words;
    // empty when there was none.
    std::string unsure;
};

// `entryLines` are CR LF lines in the list's form (see appendFileEntry);
// `name` is compared without regard to case.
platform::Result<EntryUpdate> putEntryIntoList(const std::string& listHostPath, std::string_view name,
                                               std::string_view entryLines,
                                               EntryWhenUnlisted whenUnlisted = EntryWhenUnlisted::Append);

}  // namespace bw
