#pragma once
// Editing the description of the entry under the bar.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Enter: the description editor on the entry; its text is stored, and the
// list marked changed, only when it differs from what was there.
void editEntryDescription(BrowserState& state);

}  // namespace bw::ui
