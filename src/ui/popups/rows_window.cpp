/*
 * Ties the scrolling rules of a list to keys and to the screen: move() turns a key into a change
 * of the list's state, and drawRows() reads that state to paint the rows. Moving draws nothing, so
 * the caller has to redraw afterwards.
 */
#include "ui/popups/rows_window.h"

#include "ui/screen/screen_layout.h"

namespace bw::ui {

bool RowsWindow::move(platform::KeyPress key) {
    namespace scan = platform::scan;
    if (key.isScan(scan::Up)) list_.up();
    else if (key.isScan(scan::Down)) list_.down();
    else if (key.isScan(scan::PgUp)) list_.pageUp();
    else if (key.isScan(scan::PgDn)) list_.pageDown();
    else if (key.isScan(scan::Home)) list_.home();
    else if (key.isScan(scan::End)) list_.end();
    else return false;
    // Also true when the bar could not move, such as Up on the first entry.
    return true;
}

void RowsWindow::drawRows(platform::Console& console, const Settings& settings, const RowText& text,
                          bool barOnEmptyList) const {
    const bool bar = list_.count > 0 || barOnEmptyList;
    for (int row = 1; row <= list_.rows; ++row) {
        const int position = list_.top + row - 1;
        console.setColors(bar && row == list_.row ? settings.barColor : settings.defaultColor);
        // The text callback is called only for positions inside the list.
        writeWindowRow(console, firstRow_ + row - 1, position < list_.count ? text(position) : std::string());
    }
    console.setColors(settings.defaultColor);
}

void drawBarRow(platform::Console& console, const Settings& settings, int row, std::string_view text) {
    console.setColors(settings.barColor);
    writeWindowRow(console, row, text);
    console.setColors(settings.defaultColor);
}

}  // namespace bw::ui
