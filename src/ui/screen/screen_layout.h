#pragma once
// Where the interactive screens live on the 80 x 25 console, and the small
// drawing helpers they share.
#include <string>
#include <string_view>

#include "platform/console.h"
#include "ui/screen/popup.h"

namespace bw::ui {

// The working window inside the main frame, in screen positions.
constexpr int kWorkLeft = 2;
constexpr int kWorkTop = 3;
constexpr int kWorkRight = 79;
constexpr int kWorkBottom = 23;
constexpr int kWorkRows = kWorkBottom - kWorkTop + 1;     // 21

// The side of a CP437 double-line box.
constexpr char kBoxVertical = '\xBA';

void selectWorkingWindow(platform::Console& console);

// `text` cut or padded with blanks to exactly `width` bytes.
std::string fitToWidth(std::string_view text, int width);

// Writes a whole window row: the text cut or padded to the window's width, in
// the current colours, every byte as a glyph. Writing the full width in one go
// (instead of text plus clear-to-end) keeps the last column intact, because
// the cursor cannot move past the window's right edge.
void writeWindowRow(platform::Console& console, int row, std::string_view text);

}  // namespace bw::ui
