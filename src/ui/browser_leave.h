#pragma once
// Leaving the area and the browser's help.
#include "ui/browser_state.h"

namespace bw::ui {

// Esc, Q: when the list has changed, asks " Save modified FILES.BBS? [Y/n] "
// and saves on Y or Enter; then ends the browser's key loop. A save that
// fails asks again, so that changes are only dropped by answering no.
void leaveArea(BrowserState& state);
// F1: help topic 20.
void showBrowserHelp(BrowserState& state);

}  // namespace bw::ui
