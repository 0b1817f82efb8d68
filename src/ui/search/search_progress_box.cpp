/*
 * Draws a throttled progress popup: a call returns at once until the first delay has passed, and
 * later ones until as much time has gone by since the last drawing.
 */
#include "ui/search/search_progress_box.h"

#include <string>
#include <vector>

#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {
namespace {
constexpr int kBoxColumn = 24;
constexpr int kBoxRow = 9;
constexpr int kTextWidth = 30;
}  // namespace

// now_ is declared before started_ and so is initialised first, which the call now_() relies on.
SearchProgressBox::SearchProgressBox(platform::Console& console, const Settings& settings, Milliseconds now)
    : console_(console), settings_(settings), now_(std::move(now)), started_(now_()) {}

void SearchProgressBox::operator()(int searched, int total) {
    const std::int64_t now = now_();
    if (now - started_ < kSearchBoxDelay || (drawn_ && now - shownAt_ < kSearchBoxDelay)) return;
    // The closing call passes searched equal to total, so the number is held at total.
    const int current = searched + 1 > total ? total : searched + 1;
    const std::string text = "Searching area " + std::to_string(current) + " of " + std::to_string(total);
    drawPopup(console_, kBoxColumn, kBoxRow, boxLines({fitToWidth(text, kTextWidth)}), settings_.popupColor);
    console_.setColors(settings_.defaultColor);
    console_.present();
    drawn_ = true;
    shownAt_ = now;
}

}  // namespace bw::ui
