#include "filelist/entry_search.h"

#include <algorithm>

#include "filelist/avatar_codes.h"
#include "platform/cp437_case.h"
#include "platform/dos_wildcard.h"

namespace bw {

EntrySearch::EntrySearch(std::string_view pattern)
    : pattern_(pattern), upper_(cp437::upperCased(pattern)), wildcard_(platform::hasDosWildcard(pattern)) {}

bool EntrySearch::matches(const FileRecord& entry) const {
    if (entry.name.empty() || entry.comment() || upper_.empty()) return false;
    if (wildcard_) return platform::matchesDosWildcard(upper_, cp437::upperCased(entry.name));
    if (entry.name.size() >= upper_.size() &&
        std::equal(upper_.begin(), upper_.end(), entry.name.begin(), [](char p, char n) {
            return static_cast<unsigned char>(p) == cp437::upperCase(static_cast<unsigned char>(n));
        })) {
        return true;
    }
    // Codes are rare: most descriptions are searched as they stand.
    if (entry.description.find(static_cast<char>(kAvatarLead)) == std::string::npos) {
        return descriptionHolds(entry.description);
    }
    return descriptionHolds(withoutAvatarCodes(entry.description));
}

bool EntrySearch::descriptionHolds(std::string_view description) const {
    // The lines are joined by the separator, which no line holds: a pattern
    // with it in cannot stand on one line.
    if (upper_.find(static_cast<char>(kLineSeparator)) != std::string::npos) return false;
    const auto same = [](char text, char pattern) {
        return cp437::upperCase(static_cast<unsigned char>(text)) == static_cast<unsigned char>(pattern);
    };
    return std::search(description.begin(), description.end(), upper_.begin(), upper_.end(), same) !=
           description.end();
}

}  // namespace bw
