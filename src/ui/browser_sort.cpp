#include "ui/browser_sort.h"

#include <string>
#include <vector>

#include "filelist/list_sort.h"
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
    sortFileTable(s.table, choice.extended ? 0 : choice.code, s.last);
    if (entryOrder(s) != before) s.markChanged();
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
