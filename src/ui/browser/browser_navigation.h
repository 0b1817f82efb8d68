#pragma once
// Movement and tagging in the area browser.
#include "ui/browser/browser_state.h"

namespace bw::ui {

void moveUp(BrowserState& state);
void moveDown(BrowserState& state);
void pageUp(BrowserState& state);
void pageDown(BrowserState& state);
void moveHome(BrowserState& state);
void moveEnd(BrowserState& state);

// Toggles the tag of the entry under the bar (any kind), then moves down.
void toggleTagAndMoveDown(BrowserState& state);
// Tags / untags every entry with a name; comments and blank entries stay.
void tagAll(BrowserState& state);
void untagAll(BrowserState& state);

}  // namespace bw::ui
