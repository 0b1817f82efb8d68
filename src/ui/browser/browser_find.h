#pragma once
// / in the area browser: the bar goes to the next entry whose file name
// matches what the operator typed.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Asks for a name, proposing the last one looked for; Enter on the proposal
// looks for it again, so / Enter repeats a search. Text without a wildcard is
// the beginning of a name ("RE" finds README.TXT); text with one must match
// the whole name. The search starts below the bar, wraps at the end of the
// list, and takes the bar's own entry last; when no name matches, the bar
// stays and the operator is told.
void findName(BrowserState& state);

// The position of the next entry after `from` (wrapping, `from` itself last)
// whose name matches `text` as findName reads it; -1 when none does.
int nextNameMatch(const BrowserState& state, int from, std::string_view text);

// Moves the bar to `position`, scrolling the window only when the entry is
// out of view (it then stands near the middle).
void showPosition(BrowserState& state, int position);

}  // namespace bw::ui
