#pragma once
// The sort popup: by name, date or size, ascending or descending.
#include "ui/browser_state.h"

namespace bw::ui {

// S: shows the six choices, sorts with the key pressed (any other key sorts
// nothing) and marks the list changed either way.
void sortList(BrowserState& state);

}  // namespace bw::ui
