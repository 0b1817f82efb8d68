/*
 * Moves a bar through a list by changing top and row, whose sum less one is the entry under the
 * bar. Moves step the row first and shift the window only at its edge, while paging shifts the
 * window and keeps the row until an end is near.
 */
#include "ui/popups/list_window.h"

namespace bw::ui {

namespace {
// The window's top when its last row shows the last entry.
int lastTop(const ListWindow& w) { return w.count - w.rows; }
}  // namespace

// An empty list has no bar to move.

void ListWindow::up() {
    if (count == 0) return;
    if (row > 1) {
        --row;
    } else if (top > 0) {
        --top;
    }
}

void ListWindow::down() {
    if (count == 0) return;
    if (row < rowsShown()) {
        ++row;
    } else if (top + rows < count) {
        ++top;
    }
}

void ListWindow::pageUp() {
    if (count == 0) return;
    const int step = rows - 1;
    if (top > step) {
        top -= step;
    } else {
        top = 0;
        row = 1;
    }
}

void ListWindow::pageDown() {
    if (count == 0) return;
    const int step = rows - 1;
    // With 50 entries in 10 rows the last top is 40: from 30 the window moves to 39, from 31 end()
    // takes over.
    if (top + step <= lastTop(*this) - 1) {
        top += step;
    } else {
        end();
    }
}

void ListWindow::home() {
    if (count == 0) return;
    top = 0;
    row = 1;
}

void ListWindow::end() {
    if (count == 0) return;
    if (count > rows) {
        top = lastTop(*this);
        row = rows;
    } else {
        row = count;
    }
}

void ListWindow::showPosition(int position) {
    if (count == 0 || position < 0 || position >= count) return;
    if (position < top || position >= top + rows) {
        top = position;
        // Position 45 of 50 in 10 rows: top is held at 40, giving row 6.
        if (count > rows && top > lastTop(*this)) top = lastTop(*this);
        if (count <= rows) top = 0;
    }
    row = position - top + 1;
}

}  // namespace bw::ui
