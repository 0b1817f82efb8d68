#pragma once
// The one-line popup in which the operator types a short text: a file name
// or wildcard for the browser's tag and find keys, what the viewer and the
// search over every area look for.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

// Shows "<label> [field]" in a box in the middle of the current window, on
// window row 10, the field `length` wide and holding `remembered`.
// Printable keys type, Backspace takes back the last character, Enter
// accepts, Esc gives up (nullopt). The remembered text stands as a
// proposal: Enter takes it as it is, Backspace edits it, and a printable
// key as the first key starts a new text in its place. The box stays on
// the screen for the caller to cover.
std::optional<std::string> askForText(platform::Console& console, const Settings& settings, std::string_view label,
                                      std::string_view remembered, std::size_t length);

}  // namespace bw::ui
