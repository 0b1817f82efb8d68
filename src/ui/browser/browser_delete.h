#pragma once
// Deleting files and removing entries: one under the bar, or all tagged ones.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Whether a command asks its own yes/no question, or the command that runs
// it (Move, Delete) has the operator's answer already.
enum class Confirm { Ask, Given };

// D, Del: asks " Delete <name> ? [y/N] " unless the answer is given; on yes
// deletes the file (only for an area without a fileListPath) and removes the
// entry without asking again. A file that could not be deleted keeps its
// entry. Returns whether the entry left the list.
bool deleteEntry(BrowserState& state, Confirm confirm);
void deleteEntry(BrowserState& state);
// R: asks " Remove <name> ? [y/N] " unless the answer is given; takes the
// entry out of the list. Nothing on disk is touched.
void removeEntry(BrowserState& state, Confirm confirm);
void removeEntry(BrowserState& state);
// Alt-D: " Delete tagged files [y/N] " unless the answer is given, then the
// files of the tagged entries (not for an area with a fileListPath), then
// Remove tagged without asking. On a CD-ROM area nothing is deleted or
// removed, and the status row says why. Returns how many tagged files could
// not be deleted (they stay in the list, untagged).
int deleteTagged(BrowserState& state, Confirm confirm);
void deleteTagged(BrowserState& state);
// Alt-R: " Remove tagged files [y/N] " unless the answer is given; nothing on
// a CD-ROM area but the status row saying why.
void removeTagged(BrowserState& state, Confirm confirm);
void removeTagged(BrowserState& state);

// After one entry has left a list whose last position was `lastBefore`: keeps
// the window on the list and lowers last.
void applyWindowRule(BrowserState& state, int lastBefore);
// A list left without entries gets the placeholder at position 0.
void applyPlaceholderRule(BrowserState& state);

}  // namespace bw::ui
