#pragma once
// The area browser: one area's FILES.BBS as a scrolling list with a selection
// bar, its movement, tagging and commands.
#include <optional>
#include <string>

#include "core/session.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// How a visit of an area ends: the operator left it, or a command found
// SYSFILE.DAT missing: its three lines are on the console and the run must
// end with exit code 1.
enum class VisitEnd { Left, AreaFileMissing };

// A file the bar starts on: the entry at `position` while it still has
// `name` (the list may have changed since it was searched), else the first
// entry of that name.
struct EntryToShow {
    int position = 0;
    std::string name;
};

// Opens the area at recordPosition and runs the key loop until a command
// leaves; with `show`, the bar starts on that file.
VisitEnd browseArea(Session& session, int recordPosition, const std::optional<EntryToShow>& show = std::nullopt);

// The steps before the key loop: the header, the list loaded with the
// "Reading line #" box, the bar on the first entry, the placeholder for an
// empty list.
void openArea(BrowserState& state);

// A status too long for the status row is told whole in a box over the list
// instead of being cut: takeLongStatus takes it out of the state, and
// drawLongStatus draws it after the list. Like the status row the box stays
// until the next key, which acts as it always does.
std::string takeLongStatus(BrowserState& state);
void drawLongStatus(BrowserState& state, const std::string& text);

// The key loop on an opened area (redraw, read a key, run its command) until
// a command leaves.
void runBrowserLoop(BrowserState& state);

}  // namespace bw::ui
