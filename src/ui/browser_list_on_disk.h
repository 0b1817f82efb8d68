#pragma once
// The browser's view of FILES.BBS on disk while the area is open: another
// program (an upload processor) may add lines to it or rewrite it meanwhile.
#include "filelist/list_on_disk.h"
#include "ui/browser_state.h"

namespace bw::ui {

// Completes the state's record of the list just loaded with its content.
void learnListContent(BrowserState& state);

// Before a save: compares the list on disk with what was read. Lines added at
// its end become entries behind the table's last (a popup tells it); any
// other change asks whether to write over it. Returns false when the save
// must not go on (refused, or the file cannot be read now: a popup has said
// so); otherwise `expected` is the version on disk that the save may replace.
bool reconcileWithDisk(BrowserState& state, ListOnDisk& expected);

}  // namespace bw::ui
