#pragma once
// Telling the operator about something that went wrong inside a browser
// command: a popup in the working window that waits for a key.
#include <cstddef>
#include <string>
#include <vector>

#include "ui/browser/browser_state.h"

namespace bw::ui {

// The paragraphs as the lines of a box whose text may be `width` wide. A
// paragraph that fits stays one line; one that does not is broken at blanks
// (a word longer than the width where it must be), and then every line is
// made as short as the same number of lines allows, so that no line is left
// with a lone word under a full one.
std::vector<std::string> wrapMessage(const std::vector<std::string>& paragraphs, std::size_t width);

// Redraws the list, so that the box never stands over the remains of a
// question or box before it, then shows the wrapped paragraphs in a box
// centred in the window, in the popup colours; returns after one key. The
// browser's next redraw covers it.
void showBrowserMessage(BrowserState& state, const std::vector<std::string>& paragraphs);

}  // namespace bw::ui
