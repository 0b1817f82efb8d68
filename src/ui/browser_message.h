#pragma once
// Telling the operator about something that went wrong inside a browser
// command: a popup in the working window that waits for a key.
#include <string>
#include <vector>

#include "ui/browser_state.h"

namespace bw::ui {

// The widest text line a message box holds inside the 78-column window.
constexpr int kMessageWidth = 72;

// Each paragraph broken at blanks into lines of at most kMessageWidth (a word
// longer than that is broken where it must be).
std::vector<std::string> wrapMessage(const std::vector<std::string>& paragraphs);

// The wrapped paragraphs in a box centred in the window, in the popup
// colours; returns after one key. The browser's next redraw covers it.
void showBrowserMessage(BrowserState& state, const std::vector<std::string>& paragraphs);

}  // namespace bw::ui
