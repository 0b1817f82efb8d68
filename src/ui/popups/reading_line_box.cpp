#include "ui/popups/reading_line_box.h"

#include <utility>

#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

ReadingLineBox::ReadingLineBox(platform::Console& console, platform::ColorPair colors, Milliseconds now)
    : console_(console), colors_(colors), now_(std::move(now)) {}

void ReadingLineBox::operator()(int lineNumber) {
    // Drawn when the loader reports its first line, so that a list that
    // cannot be opened shows no box.
    if (!drawn_) {
        drawPopup(console_, 28, 9, {boxTop(21), "\xBA Reading line #      \xBA", boxBottom(21)}, colors_);
        drawn_ = true;
    }
    lineNumber_ = lineNumber;
    const std::int64_t now = now_();
    if (lineNumber == 1 || now - shownAt_ >= kReadingBoxInterval) {
        showCount();
        console_.present();
        shownAt_ = now;
    }
}

void ReadingLineBox::finish() {
    if (drawn_) showCount();
}

void ReadingLineBox::showCount() {
    console_.setForeground(colors_.foreground);
    console_.gotoXY(45, 10);
    console_.print("%d", lineNumber_);
}

}  // namespace bw::ui
