#pragma once
// F3 in the area browser: what the file under the bar holds. A text file
// in the viewer, an archive the program reads as its members (each viewed
// in turn); an off-line entry, a comment, or a file that cannot be read:
// the status row says why nothing is shown. The list is as it was afterwards.
#include "ui/browser/browser_state.h"

namespace bw::ui {

void viewEntryFile(BrowserState& state);

}  // namespace bw::ui
