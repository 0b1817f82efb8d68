/*
 * Sets the flag that ends browsing, and shows help topic 20 before selecting the working window
 * again.
 */
#include "ui/browser_leave.h"

#include "ui/help_viewer.h"
#include "ui/screen_layout.h"

namespace bw::ui {

void leaveArea(BrowserState& s, KeyPress) { s.leave = true; }

void showBrowserHelp(BrowserState& s, KeyPress) {
    showHelpTopic(s.console, s.settings, s.app.helpFilePath, 20);
    selectWorkingWindow(s.console);
}

}  // namespace bw::ui
