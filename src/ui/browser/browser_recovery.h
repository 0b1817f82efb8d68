#pragma once
// Edits that outlive an interrupted run: a hang-up, a termination or a lost
// terminal writes the unsaved table to the area's recovery file and ends the
// run; Ctrl-C asks the leave question first. The next visit of the area
// offers the kept edits back.
#include "core/session.h"
#include "platform/interruption.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// On opening an area: when a recovery file is there, asks whether to restore
// it. Y or Enter: the table becomes the kept list, marked changed, and the
// file is removed. N: the kept edits are dropped for good. Esc or any other
// key: they stay for the next visit. A failure to remove the file is told.
void offerRecovery(BrowserState& state);

// What an interruption of the key loop does to the visit. Ctrl-C asks the
// leave question and then lets the run end; should the operator stay in the
// area, it returns. Every other interruption (and one that cuts the leave
// question short) keeps the unsaved edits in the recovery file and goes on
// ending the run; `session.closingNote` tells what was kept.
void answerInterruption(BrowserState& state, Session& session, const platform::Interruption& interruption);

// Memory ran out in the middle of the visit: the unsaved edits are kept as
// for a hang-up and `session.closingNote` says that the run ends for it.
void answerAllocationFailure(BrowserState& state, Session& session);

}  // namespace bw::ui
