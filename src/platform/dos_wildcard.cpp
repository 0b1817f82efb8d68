#include "platform/dos_wildcard.h"

namespace bw::platform {

namespace {

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// Greedy matching with one point to come back to: the last `*` seen takes one
// more character whenever what follows it fails. Linear in practice, and never
// recursive, whatever the operator types.
bool matchesWhole(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || folded(pattern[p]) == folded(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesDosWildcard(std::string_view pattern, std::string_view name) {
    if (matchesWhole(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos) {
        return matchesWhole(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

bool hasDosWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace bw::platform
