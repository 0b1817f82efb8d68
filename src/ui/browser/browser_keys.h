#pragma once
// The area browser's key table: which command each key runs.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Runs the command bound to `key`; keys without a binding do nothing.
// Returns whether a command ran.
bool dispatchBrowserKey(BrowserState& state, platform::KeyPress key);

}  // namespace bw::ui
