/*
 * Selects the working window and fits text to exact widths; because a short text is padded with
 * blanks, writing a row also wipes what stood there before.
 */
#include "ui/screen/screen_layout.h"

namespace bw::ui {

void selectWorkingWindow(platform::Console& console) {
    console.setWindow(kWorkLeft, kWorkTop, kWorkRight, kWorkBottom);
}

std::string fitToWidth(std::string_view text, int width) {
    std::string fitted(text.substr(0, static_cast<std::size_t>(width)));
    fitted.resize(static_cast<std::size_t>(width), ' ');
    return fitted;
}

void writeWindowRow(platform::Console& console, int row, std::string_view text) {
    const int width = console.windowRight() - console.windowLeft() + 1;
    console.gotoXY(1, row);
    console.writeGlyphs(fitToWidth(text, width));
}

}  // namespace bw::ui
