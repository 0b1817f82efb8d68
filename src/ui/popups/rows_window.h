#pragma once
// A list of rows under a bar in the working window: the scrolling of
// ListWindow, the keys that move the bar and the drawing of the rows. The
// windows of an archive's members (A and F3) and the hits of / over every
// area show their lists through it.
#include <functional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/popups/list_window.h"

namespace bw::ui {

class RowsWindow {
public:
    // What an entry's row shows, by its position in the list.
    using RowText = std::function<std::string(int position)>;

    // `count` entries in `rows` rows, the first of them on window row `firstRow`.
    RowsWindow(int count, int rows, int firstRow = 1) : list_{count, rows}, firstRow_(firstRow) {}

    int count() const { return list_.count; }
    int barPosition() const { return list_.barPosition(); }

    // Up, Down, PgUp, PgDn, Home and End move the bar; true when `key` is one of them.
    bool move(platform::KeyPress key);

    // Every row of the list: the entry's text, or blanks below the last
    // entry; the bar's row in the bar's colours. With `barOnEmptyList` the
    // bar stands on the first row of an empty list too.
    void drawRows(platform::Console& console, const Settings& settings, const RowText& text,
                  bool barOnEmptyList = false) const;

private:
    ListWindow list_;
    int firstRow_;
};

// A whole window row in the bar's colours (a window's heading, its keys),
// the default colours after it.
void drawBarRow(platform::Console& console, const Settings& settings, int row, std::string_view text);

}  // namespace bw::ui
