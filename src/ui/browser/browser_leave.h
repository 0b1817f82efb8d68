#pragma once
// Leaving the area and the browser's help.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Esc, Q: when the list has changed, asks " Save modified FILES.BBS? [Y/n] ":
// Y or Enter saves, N leaves without saving, Esc goes back to the list, and
// any other key leaves the question standing. Then ends the browser's key
// loop, with leftWith saying for the selector what became of the list. A
// save that fails asks again, so that changes are only dropped by answering N.
void leaveArea(BrowserState& state);
// F1: help topic 20.
void showBrowserHelp(BrowserState& state);

}  // namespace bw::ui
