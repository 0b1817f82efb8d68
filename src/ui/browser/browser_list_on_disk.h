#pragma once
// The browser's view of FILES.BBS on disk while the area is open: another
// program (an upload processor) may add lines to it or rewrite it meanwhile.
#include <optional>
#include <string>

#include "filelist/list_on_disk.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// Completes the state's record of the list just loaded with its content.
void learnListContent(BrowserState& state);

// Before a save: compares the list on disk with what was read. Lines added at
// its end become entries behind the table's last (a popup tells it); any
// other change asks whether to write over it. Returns false when the save
// must not go on (refused, or the file cannot be read now: a popup has said
// so); otherwise `expected` is the version on disk that the save may replace.
bool reconcileWithDisk(BrowserState& state, ListOnDisk& expected);

// Takes the lines another program added to FILES.BBS into the table behind
// its last entry and tells it in a popup; false when they do not fit beside
// the list (the table is then as it was, and a popup has said so).
bool takeInAppendedLines(BrowserState& state, const std::string& appended);

// Host path of the area's list, when its place can be found.
std::optional<std::string> listHostOf(const BrowserState& state);
// "The list: C:\FILES\UTIL\FILES.BBS (/srv/bbs/c/FILES/UTIL/FILES.BBS).": the
// line a failure about the area's list ends with, so the sysop knows which
// file on the host it is.
std::string listWhereLine(const BrowserState& state);

}  // namespace bw::ui
