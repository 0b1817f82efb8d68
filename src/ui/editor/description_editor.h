#pragma once
// The description editor: a full-window line editor for one entry's
// description. It works on a private copy and hands back the edited text;
// storing it, and redrawing the browser, is the caller's business.
#include <string>

#include "core/settings.h"
#include "filelist/file_table.h"
#include "platform/console.h"
#include "platform/interruption.h"

namespace bw::ui {

constexpr int kEditorHelpTopic = 30;

// Thrown in place of a platform::Interruption that ends the editor (a
// hang-up, Ctrl-C): the text as it stood, for the caller to keep as Esc
// would have kept it before the interruption goes on.
struct InterruptedEdit {
    std::string text;
    platform::Interruption interruption;
};

// Draws in the current window (the working window, 78 x 21) and runs until
// Esc; returns the text joined with the separator byte. The cursor is hidden
// again on return.
std::string editDescription(platform::Console& console, const Settings& settings,
                            const std::string& helpFilePath, const FileRecord& entry);

}  // namespace bw::ui
