#pragma once
// What a search over the areas' lists looks for, as a sysop types it: a DOS
// wildcard ("*", "?") is matched against whole file names; text without one
// finds the names that begin with it and the descriptions that hold it on
// any of their lines, AVATAR codes left out. Letters match in either case,
// the accented ones of the code page too. Only file entries are found:
// comment lines and blank entries name no file.
#include <string>
#include <string_view>

#include "filelist/file_table.h"

namespace bw {

class EntrySearch {
public:
    // `pattern` in CP437, as the lists hold their text.
    explicit EntrySearch(std::string_view pattern);

    bool matches(const FileRecord& entry) const;
    bool byWildcard() const { return wildcard_; }
    const std::string& pattern() const { return pattern_; }

private:
    bool descriptionHolds(std::string_view description) const;

    std::string pattern_;
    std::string upper_;  // the pattern's capitals, what names and texts are compared in
    bool wildcard_;
};

}  // namespace bw
