/*
 * Tags, untags or inverts tags across the list, by a name pattern or for every named entry. The
 * two pattern commands share one loop and differ only in the function applied to a match.
 */
#include "ui/browser_tag_patterns.h"

#include <optional>
#include <string>

#include "platform/dos_wildcard.h"
#include "ui/browser_message.h"
#include "ui/name_pattern_prompt.h"

namespace bw::ui {

namespace {

// Tags live only in memory, so none of these marks the list as changed.
void tagByPattern(BrowserState& s, std::string_view label, void (*apply)(FileRecord&)) {
    const std::optional<std::string> pattern = askForNamePattern(s, label);
    // No pattern and an empty one both end the command without a message.
    if (!pattern || pattern->empty()) return;
    bool any = false;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!nameMatches(entry, *pattern)) continue;
        apply(entry);
        // Counts the match, not a change: tagging files that are already tagged does not bring up
        // the message.
        any = true;
    }
    if (!any) tellNoNameMatches(s, *pattern);
}

}  // namespace

// Entries without a name never match, so even a pattern such as * passes over them.
bool nameMatches(const FileRecord& entry, std::string_view pattern) {
    return !entry.name.empty() && platform::matchesDosWildcard(pattern, entry.name);
}

void tellNoNameMatches(BrowserState& s, std::string_view pattern) {
    showBrowserMessage(s, {"No file name in this list matches " + std::string(pattern) + "."});
}

void tagMatching(BrowserState& s) { tagByPattern(s, "Tag files matching:", tag); }

void untagMatching(BrowserState& s) { tagByPattern(s, "Untag files matching:", untag); }

void invertTags(BrowserState& s) {
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.name.empty()) toggleTag(entry);
    }
}

}  // namespace bw::ui
