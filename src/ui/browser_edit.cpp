#include "ui/browser_edit.h"

#include "ui/description_editor.h"
#include "ui/screen_layout.h"

namespace bw::ui {

void editEntryDescription(BrowserState& s) {
    FileRecord& entry = s.barEntry();
    std::string edited = editDescription(s.console, s.settings, s.env.helpFilePath, entry);
    selectWorkingWindow(s.console);
    s.console.setColors(s.settings.defaultColor);
    if (edited == entry.description) return;
    // The table's buffers hold at most this much; the editor keeps to it,
    // and nothing longer may reach the list.
    if (edited.size() > static_cast<std::size_t>(kMaxDescriptionLength)) edited.resize(kMaxDescriptionLength);
    entry.description = std::move(edited);
    s.markChanged();
}

}  // namespace bw::ui
