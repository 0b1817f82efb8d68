/*
 * Moves the bar to the next entry whose name fits a typed pattern: findName has nextNameMatch pick
 * a table index, and showPosition turns that into the window's top and row.
 */
#include "ui/browser/browser_find.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/dos_wildcard.h"
#include "ui/browser/browser_tag_patterns.h"
#include "ui/browser/name_pattern_prompt.h"

namespace bw::ui {

int nextNameMatch(const BrowserState& s, int from, std::string_view text) {
    const std::string pattern = platform::hasDosWildcard(text) ? std::string(text) : std::string(text) + "*";
    const int count = s.last + 1;
    // With 5 entries and from at 3 the order is 4, 0, 1, 2, 3. An empty list never enters the
    // loop, so the remainder by zero is not reached.
    for (int step = 1; step <= count; ++step) {
        const int position = (from + step) % count;
        if (nameMatches(s.table[position], pattern)) return position;
    }
    return -1;
}

void showPosition(BrowserState& s, int position) {
    if (position < s.top || position > s.top + kBrowserRows - 1) {
        // The clamp keeps the last window full, and top at 0 when the list is shorter than the
        // window.
        s.top = std::max(0, std::min(position - kBrowserRows / 2, s.last - (kBrowserRows - 1)));
    }
    s.row = position - s.top + 1;
}

void findName(BrowserState& s) {
    const std::optional<std::string> text = askForNamePattern(s, "Find file name:", s.lastFind);
    if (!text || text->empty()) return;
    s.lastFind = *text;
    const int found = nextNameMatch(s, s.barPosition(), *text);
    if (found < 0) {
        tellNoNameMatches(s, *text);
        return;
    }
    showPosition(s, found);
    s.tell(s.table[found].name + " found: entry " + std::to_string(found + 1) + " of " + std::to_string(s.last + 1));
}

}  // namespace bw::ui
