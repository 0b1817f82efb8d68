/*
 * Writes the status row, which lies outside the working window and so needs the whole screen
 * selected for a moment, and turns numbers into text for messages.
 */
#include "ui/screen/status_line.h"

#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

void drawStatusLine(platform::Console& console, const Settings& settings, std::string_view text) {
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.setColors(settings.defaultColor);
    console.gotoXY(kStatusColumn, platform::kScreenRows);
    console.writeGlyphs(fitToWidth(fitWithMoreMark(text, kStatusWidth), kStatusWidth));
    selectWorkingWindow(console);
}

std::string countOf(long long count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string withThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 gets one
    // at 4, then at 1, and becomes 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace bw::ui
