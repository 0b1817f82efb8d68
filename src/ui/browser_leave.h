#pragma once
// Leaving the area and the browser's help.
#include "ui/browser_state.h"

namespace bw::ui {

// Esc, Q: ends the browser's key loop.
void leaveArea(BrowserState& state, KeyPress key);
// F1: help topic 20.
void showBrowserHelp(BrowserState& state, KeyPress key);

}  // namespace bw::ui
