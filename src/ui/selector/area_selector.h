#pragma once
// The area selector: the BBS's file areas as a scrolling list in the working
// window. The program's main menu (interactive mode) and the destination
// chooser of copy and move (destination mode).
#include "core/area_choice.h"
#include "core/session.h"

#include <functional>
#include <string>
#include <string_view>

namespace bw::ui {

enum class SelectorMode { Interactive, Destination };

// How / in the main menu ended, for the selector to carry on.
struct AreaSearchEnd {
    bool areaFileMissing = false;  // a visit found SYSFILE.DAT gone: the run ends with 1
    std::string note;              // for the selector's status row: nothing found, lists unread
};

// The search over every area that / runs. It opens the hits' areas in the
// browser, which itself asks the selector for destinations, so it is handed
// in from above both instead of being called from here.
using AreaSearchRun = std::function<AreaSearchEnd(Session&)>;

// Returns the chosen area, none when the operator quits (interactive mode,
// question answered yes) or cancels (destination mode), or areaFileMissing:
// then SYSFILE.DAT's three lines stand in the working window, the cursor is
// normal again, and the program must end with exit code 1 without drawing
// anything more (the caller, not the selector, ends the run, so that the
// terminal is handed back in order). Draws the main frame itself; leaves the
// screen as it is. In destination mode a non-empty `purpose` ("Copy FOO.ZIP
// to") heads the frame, so that the chooser never passes for the main menu.
// In interactive mode / runs `areaSearch` when there is one.
AreaChoice selectArea(Session& session, int startPosition, SelectorMode mode, std::string_view purpose = {},
                      const AreaSearchRun& areaSearch = {});

}  // namespace bw::ui
