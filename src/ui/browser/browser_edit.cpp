#include "ui/browser/browser_edit.h"

#include "ui/browser/browser_answers.h"
#include "ui/editor/description_editor.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

void storeEdited(BrowserState& s, FileRecord& entry, std::string edited) {
    selectWorkingWindow(s.console);
    s.console.setColors(s.settings.defaultColor);
    const bool changed = edited != entry.description;
    s.tell(editedAnswer(entry.name, changed));
    if (!changed) return;
    // The table's buffers hold at most this much; the editor keeps to it,
    // and nothing longer may reach the list.
    if (edited.size() > static_cast<std::size_t>(kMaxDescriptionLength)) edited.resize(kMaxDescriptionLength);
    entry.description = std::move(edited);
    s.markChanged();
}

}  // namespace

void editEntryDescription(BrowserState& s) {
    FileRecord& entry = s.barEntry();
    try {
        storeEdited(s, entry, editDescription(s.console, s.settings, s.env.helpFilePath, entry));
    } catch (InterruptedEdit& cut) {
        // What was typed is part of the edits that the interruption keeps or asks about.
        storeEdited(s, entry, std::move(cut.text));
        throw cut.interruption;
    }
}

}  // namespace bw::ui
