#pragma once
// The destination side of a copy that replaces a file: when the destination's
// list already names the file, its entry there is brought up to date instead
// of a second one being appended.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw::fileops {

enum class ListedEntry {
    NotListed,  // the list names no such file (or there is no list): append
    Replaced,   // the list's first entry of that name now holds `entryLines`
};

// Looks for the first file line of `listHostPath` whose name equals `name`
// without regard to case and replaces that line and its continuation lines
// with `entryLines` (CR LF lines, as the copy appends them). The rest of the
// list keeps its bytes. The list is rewritten under a temporary name and
// renamed over the old one, so a failure (a list that cannot be read or
// rewritten) leaves it as it was.
platform::Result<ListedEntry> replaceListedEntry(const std::string& listHostPath, std::string_view name,
                                                 std::string_view entryLines);

}  // namespace bw::fileops
