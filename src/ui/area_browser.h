#pragma once
// The area browser: one area's FILES.BBS as a scrolling list with a selection
// bar, its movement, tagging and commands.
#include "core/session.h"
#include "ui/browser_state.h"

namespace bw::ui {

// How a visit of an area ends: the operator left it, or a command found
// SYSFILE.DAT missing: its three lines are on the console and the run must
// end with exit code 1.
enum class VisitEnd { Left, AreaFileMissing };

// Opens the area at recordPosition and runs the key loop until a command leaves.
VisitEnd browseArea(Session& session, int recordPosition);

// The steps before the key loop: the header, the list loaded with the
// "Reading line #" box, the bar on the first entry, the placeholder for an
// empty list.
void openArea(BrowserState& state);

// The key loop on an opened area (redraw, read a key, run its command) until
// a command leaves.
void runBrowserLoop(BrowserState& state);

}  // namespace bw::ui
