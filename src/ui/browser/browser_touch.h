#pragma once
// Re-dating files: the one under the bar, or all tagged ones.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// F: the file under the bar gets the current date and time (not on a CD-ROM area).
void touchEntry(BrowserState& state);
// Alt-F: every tagged entry's file is touched and the entry untagged; on a
// CD-ROM area nothing happens and the tags stay.
void touchTagged(BrowserState& state);

}  // namespace bw::ui
