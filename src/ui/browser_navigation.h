#pragma once
// Movement and tagging in the area browser.
#include "ui/browser_state.h"

namespace bw::ui {

void moveUp(BrowserState& state, KeyPress key);
void moveDown(BrowserState& state, KeyPress key);
void pageUp(BrowserState& state, KeyPress key);
void pageDown(BrowserState& state, KeyPress key);
void moveHome(BrowserState& state, KeyPress key);
void moveEnd(BrowserState& state, KeyPress key);

// Toggles the tag of the entry under the bar (any kind), then moves down.
void toggleTagAndMoveDown(BrowserState& state, KeyPress key);
// Tags / untags every entry with a name; comments and blank entries stay.
void tagAll(BrowserState& state, KeyPress key);
void untagAll(BrowserState& state, KeyPress key);

}  // namespace bw::ui
