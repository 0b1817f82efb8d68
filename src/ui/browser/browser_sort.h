#pragma once
// The sort popup: by name, date or size, ascending or descending.
#include <optional>

#include "filelist/list_sort.h"
#include "platform/keys.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// The order a key of the popup asks for (after folding to upper case): F, D
// and S sort ascending, Ctrl with them descending; any other key none.
std::optional<SortOrder> sortOrderOfKey(const platform::KeyPress& key);

// S: shows the six choices, sorts with the key pressed (any other key sorts
// nothing) and marks the list changed either way.
void sortList(BrowserState& state);

}  // namespace bw::ui
