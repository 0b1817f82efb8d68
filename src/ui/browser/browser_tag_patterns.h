#pragma once
// Tagging by name in the area browser: + and - with a wildcard typed in a
// popup, * for the other entries. Only entries with a file name take part;
// comments and blank entries are never tagged by these keys.
#include "ui/browser/browser_state.h"

namespace bw::ui {

// + : tags every named entry whose name matches the typed wildcard; the
// status row says how many matched ("12 files tagged").
void tagMatching(BrowserState& state);
// - : untags every named entry whose name matches the typed wildcard ("3 files untagged").
void untagMatching(BrowserState& state);
// * : turns every named entry's tag over.
void invertTags(BrowserState& state);

// Whether a named entry of the list matches `pattern`; a pattern without a
// wildcard is a whole name, in either case.
bool nameMatches(const FileRecord& entry, std::string_view pattern);

// Tells the operator, in the status row, that `pattern` matched no name of the list.
void tellNoNameMatches(BrowserState& state, std::string_view pattern);

}  // namespace bw::ui
