#pragma once
#include "core/session.h"

namespace bw::ui {

// The interactive manager: the main frame, then the selector and the browser
// in turn until the operator quits. Returns 0, or 1 when SYSFILE.DAT is
// missing (its three lines have then been written on the console).
// app.console is attached to a device.
int runInteractive(Session& session);

}  // namespace bw::ui
