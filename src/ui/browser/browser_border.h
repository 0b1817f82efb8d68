#pragma once
// The browser's bottom border (screen row 24) tells where the bar stands in
// the list and, when anything is tagged, how many files and bytes that is.
#include <string>

#include "ui/browser/browser_state.h"

namespace bw::ui {

// The text for the border: " 12/412 ", with " 3 tagged: 12,345 bytes " and a
// line in front of it when entries are tagged.
std::string browserBorderText(const BrowserState& state);

// Draws the whole bottom border again with that text ending in column 77.
void drawBrowserBorder(BrowserState& state);

}  // namespace bw::ui
