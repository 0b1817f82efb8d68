#pragma once
#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

// The main screen: title on row 1, the double-line frame from row 2 to row 24,
// "F1 = Help" on row 25. Leaves the working window selected in defaultColor.
// Without clearing, only the title, the status text and the frame are
// written; everything else on the screen stays.
void drawMainFrame(platform::Console& console, const Settings& settings, bool clear);

}  // namespace bw::ui
