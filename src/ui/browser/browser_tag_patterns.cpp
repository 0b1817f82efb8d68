#include "ui/browser/browser_tag_patterns.h"

#include <optional>
#include <string>

#include "platform/dos_wildcard.h"
#include "ui/browser/name_pattern_prompt.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {

// Tags live only in memory, so none of these marks the list as changed.
// `done` says what became of the matching files: "tagged", "untagged".
void tagByPattern(BrowserState& s, std::string_view label, void (*apply)(FileRecord&), std::string_view done) {
    const std::optional<std::string> pattern = askForNamePattern(s, label);
    if (!pattern || pattern->empty()) return;
    int matched = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!nameMatches(entry, *pattern)) continue;
        apply(entry);
        ++matched;
    }
    if (matched == 0) {
        tellNoNameMatches(s, *pattern);
        return;
    }
    s.tell(countOf(matched, "file", "files") + " " + std::string(done));
}

}  // namespace

bool nameMatches(const FileRecord& entry, std::string_view pattern) {
    return !entry.name.empty() && platform::matchesDosWildcard(pattern, entry.name);
}

void tellNoNameMatches(BrowserState& s, std::string_view pattern) {
    // Nothing went wrong: a line in the status row, no box to dismiss.
    s.tell("No file name in this list matches " + std::string(pattern) + ".");
}

void tagMatching(BrowserState& s) { tagByPattern(s, "Tag files matching:", tag, "tagged"); }

void untagMatching(BrowserState& s) { tagByPattern(s, "Untag files matching:", untag, "untagged"); }

void invertTags(BrowserState& s) {
    int tagged = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (entry.name.empty()) continue;
        toggleTag(entry);
        if (entry.tagged()) ++tagged;
    }
    s.tell("Tags turned over: " + countOf(tagged, "file", "files") + " tagged now");
}

}  // namespace bw::ui
