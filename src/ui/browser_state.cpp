/*
 * Makes a one-entry list holding a placeholder; last is an index, so 0 means one entry.
 */
#include "ui/browser_state.h"

namespace bw::ui {

void putPlaceholder(BrowserState& s) {
    FileRecord& entry = s.table[0];
    entry.name = "DUMMY.TXT";
    entry.size = 0;
    entry.date = 0;
    entry.flags = 0;
    entry.description = s.settings.noDescription;
    s.last = 0;
}

}  // namespace bw::ui
