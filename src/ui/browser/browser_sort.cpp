/*
 * Turns one key pressed in a popup into a field and a direction, and sorts the browser's table in
 * memory by them. The entry under the bar is copied before the sort and searched for afterwards,
 * which gives the new window and bar row. The outcome goes to the status row; nothing is written
 * to disk here.
 */
#include "ui/browser/browser_sort.h"

#include <optional>
#include <string>
#include <string_view>

#include "filelist/list_sort.h"
#include "ui/browser/browser_answers.h"
#include "ui/popups/list_window.h"
#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

std::optional<SortOrder> sortOrderOfKey(const platform::KeyPress& key) {
    // Without this test an extended key whose code equals one of the letters below would start a
    // sort.
    if (key.extended) return std::nullopt;
    switch (key.code) {
        case 'F': return SortOrder{SortField::Name, SortDirection::Ascending};
        case 'D': return SortOrder{SortField::Date, SortDirection::Ascending};
        case 'S': return SortOrder{SortField::Size, SortDirection::Ascending};
        case platform::key::CtrlF: return SortOrder{SortField::Name, SortDirection::Descending};
        case platform::key::CtrlD: return SortOrder{SortField::Date, SortDirection::Descending};
        case platform::key::CtrlS: return SortOrder{SortField::Size, SortDirection::Descending};
        default: return std::nullopt;
    }
}

namespace {

std::string_view fieldWord(SortField field) {
    switch (field) {
        case SortField::Name: return "name";
        case SortField::Date: return "date";
        case SortField::Size: return "size";
    }
    return {};
}

// Compares contents, since positions mean nothing after a sort; a differing tag does not make two
// entries different.
bool sameEntry(const FileRecord& a, const FileRecord& b) {
    return a.name == b.name && a.size == b.size && a.date == b.date && a.comment() == b.comment() &&
           a.description == b.description;
}

// After a sort the bar stays with the entry it was on, wherever it went.
void followBarEntry(BrowserState& s, const FileRecord& barEntry) {
    // Of several identical entries the first one gets the bar.
    for (int position = 0; position <= s.last; ++position) {
        if (!sameEntry(s.table[position], barEntry)) continue;
        // Positions count from 0 but rows from 1: with top 20 and row 5 the bar is on position 24.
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
    const std::optional<SortOrder> order = sortOrderOfKey(choice);
    // This has to be a copy: barEntry() refers to a place in the table, which may hold another
    // entry once the sort is done.
    const FileRecord barEntry = s.barEntry();
    const bool reordered = order && sortFileTable(s.table, *order, s.last);
    if (reordered) s.markChanged();
    followBarEntry(s, barEntry);
    if (order) {
        s.tell(sortedAnswer(fieldWord(order->field), order->direction == SortDirection::Descending, reordered));
    } else {
        s.tell(sortedAnswer({}, false, false));
    }
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
