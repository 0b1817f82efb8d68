#pragma once
// A window of a few rows onto a longer list, with a bar on one of its rows:
// the scrolling rules that the area selector and the area browser share.
// Positions count from 0; rows from 1.

namespace bw::ui {

struct ListWindow {
    int count = 0;  // entries in the list
    int rows = 1;   // rows of the window
    int top = 0;    // entries above the window: row 1 shows entry `top`
    int row = 1;    // the bar's row

    int barPosition() const { return top + row - 1; }
    // Rows that show an entry.
    int rowsShown() const { return count < rows ? count : rows; }

    // The bar moves within the window; at its edge the window moves instead.
    void up();
    void down();
    // A page moves the window by one row less than it has, so that one row
    // stays in view; at either end the bar goes to the first or last entry.
    void pageUp();
    void pageDown();
    void home();
    void end();
    // Puts the bar on `position`: on its row when the window shows it,
    // otherwise with the window moved to have it on its first row (or on the
    // last page).
    void showPosition(int position);
};

}  // namespace bw::ui
