#include "ui/browser_sort.h"

#include <string>
#include <string_view>
#include <vector>

#include "filelist/list_sort.h"
#include "ui/browser_answers.h"
#include "ui/list_window.h"
#include "ui/popup.h"
#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

// What the list would show of each entry's place: its name and description.
std::vector<std::string> entryOrder(const BrowserState& s) {
    std::vector<std::string> order;
    order.reserve(static_cast<std::size_t>(s.last + 1));
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        order.push_back(entry.name + '\0' + std::to_string(entry.flags & kFlagComment) + '\0' + entry.description);
    }
    return order;
}

// The column and direction a key of the sort popup names; empty for a key
// that sorts nothing.
struct SortChoice {
    std::string_view byWhat;
    bool descending = false;
};

SortChoice sortChoiceOf(platform::KeyPress key) {
    if (key.extended) return {};
    switch (key.code) {
        case 'F': return {"name", false};
        case 'D': return {"date", false};
        case 'S': return {"size", false};
        case platform::key::CtrlF: return {"name", true};
        case platform::key::CtrlD: return {"date", true};
        case platform::key::CtrlS: return {"size", true};
        default: return {};
    }
}

bool sameEntry(const FileRecord& a, const FileRecord& b) {
    return a.name == b.name && a.size == b.size && a.date == b.date && a.comment() == b.comment() &&
           a.description == b.description;
}

// After a sort the bar stays with the entry it was on, wherever it went.
void followBarEntry(BrowserState& s, const FileRecord& barEntry) {
    for (int position = 0; position <= s.last; ++position) {
        if (!sameEntry(s.table[position], barEntry)) continue;
        ListWindow window{s.last + 1, kBrowserRows, s.top, s.row};
        window.showPosition(position);
        s.top = window.top;
        s.row = window.row;
        return;
    }
}

}  // namespace

void sortList(BrowserState& s) {
    drawPopup(s.console, 25, 8,
                        {boxTop(28),
                         "\xBA F - Filename ^F \xC4 Filename \xBA",
                         "\xBA D - Date     ^D \xC4 Date     \xBA",
                         "\xBA S - Size     ^S \xC4 Size     \xBA",
                         boxBottom(28)},
                        s.settings.popupColor);
    const platform::KeyPress choice = s.console.readKey().upperCase();
    // A key that sorts nothing, or a sort that keeps the order, leaves the
    // list as FILES.BBS has it: the changed flag stays as it was.
    const std::vector<std::string> before = entryOrder(s);
    const FileRecord barEntry = s.barEntry();
    sortFileTable(s.table, choice.extended ? 0 : choice.code, s.last);
    const bool reordered = entryOrder(s) != before;
    if (reordered) s.markChanged();
    followBarEntry(s, barEntry);
    const SortChoice sorted = sortChoiceOf(choice);
    s.tell(sortedAnswer(sorted.byWhat, sorted.descending, reordered));
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
