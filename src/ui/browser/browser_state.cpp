#include "ui/browser/browser_state.h"

namespace bw::ui {

void putPlaceholder(BrowserState& s) {
    FileRecord& entry = s.table[0];
    entry.name = "DUMMY.TXT";
    entry.size = 0;
    entry.date = 0;
    entry.flags = 0;
    entry.description = s.settings.noDescription;
    s.last = 0;
    s.placeholderPut = true;
}

// Once its name, size, date or description is edited, the entry counts as a real one and is no
// longer found; tagging alone does not change that.
int placeholderPosition(const BrowserState& s) {
    if (!s.placeholderPut) return -1;
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        if (entry.name == "DUMMY.TXT" && entry.size == 0 && entry.date == 0 && !entry.comment() &&
            entry.description == s.settings.noDescription)
            return position;
    }
    return -1;
}

}  // namespace bw::ui
