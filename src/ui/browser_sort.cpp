#include "ui/browser_sort.h"

#include "filelist/list_sort.h"
#include "ui/popup.h"
#include "ui/screen_layout.h"

namespace bw::ui {

void sortList(BrowserState& s) {
    drawPopup(s.console, 25, 8,
                        {boxTop(28),
                         "\xBA F - Filename ^F \xC4 Filename \xBA",
                         "\xBA D - Date     ^D \xC4 Date     \xBA",
                         "\xBA S - Size     ^S \xC4 Size     \xBA",
                         boxBottom(28)},
                        s.settings.popupColor);
    const platform::KeyPress choice = s.console.readKey().upperCase();
    sortFileTable(s.table, choice.extended ? 0 : choice.code, s.last);
    s.markChanged();
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
