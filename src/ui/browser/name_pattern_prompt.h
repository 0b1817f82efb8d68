#pragma once
// The one-line popup in which the operator types a file name or a wildcard
// for the browser's tag-by-pattern and find keys.
#include <optional>
#include <string>
#include <string_view>

#include "ui/browser/browser_state.h"

namespace bw::ui {

// Longest text the field takes: a long host name still fits whole.
constexpr std::size_t kNamePatternLength = 40;

// Shows "<label> [field]" in a box in the middle of the window, the field
// holding `remembered`. Printable keys type, Backspace takes back the last
// character, Enter accepts, Esc gives up (nullopt). The remembered text
// stands as a proposal: Enter takes it as it is, Backspace edits it, and a
// printable key as the first key starts a new text in its place.
std::optional<std::string> askForNamePattern(BrowserState& state, std::string_view label,
                                             std::string_view remembered = {});

}  // namespace bw::ui
