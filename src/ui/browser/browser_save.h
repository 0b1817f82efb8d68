#pragma once
// Writing the list back to FILES.BBS: F2, and the save when leaving.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Saves the table through the list writer. A list the loader had to cut is
// never written (a popup says why); a failed save shows its reason. Either
// way the file on disk stays as it was, the changed flag stays set and the
// result is false. On success the changed flag is cleared.
bool saveBrowserList(BrowserState& state);

// F2.
void saveList(BrowserState& state);

}  // namespace bw::ui
