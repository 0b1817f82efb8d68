#pragma once
// The operator's own state directory, $XDG_STATE_HOME/brindlewicket (by
// default ~/.local/state/brindlewicket): what only the operator may write,
// such as edits kept from a run that ended unsaved, lives there and never in
// an area's directory, where uploads land.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw::platform {

// The directory's path; a failure when no home can be found for it.
Result<std::string> stateDirectory();

// The same, made (with its parents, private to the operator) when missing.
Result<std::string> makeStateDirectory();

// A file name in the state directory for what belongs to `hostPath`: the
// absolute path (its directory's links resolved) with '/' as "%2F" and '%'
// as "%25", followed by `extension`; a path too long for a name keeps its
// end and a hash of the whole.
std::string stateFileNameFor(const std::string& hostPath, std::string_view extension);

// The state directory shortened for a box: "~/.local/state/brindlewicket"
// under the home directory.
std::string shownStateDirectory();

}  // namespace bw::platform
