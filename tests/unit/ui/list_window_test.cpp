/*
 * Checks how a list window moves its bar and its first visible entry under six keys. One test
 * takes single moves from a table with the expected results; the other runs lists of 1 to 119
 * entries through the shared window and through two older sets of rules, and compares where each
 * ends up. The three count differently, so positions are converted before and after a press. In
 * the shared window top is the number of entries above the window, from 0, and row is the bar's
 * row, from 1.
 */
#include "ui/popups/list_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bw::ui {
namespace {

enum class Move { Up, Down, PgUp, PgDn, Home, End };
// The comparison test loops over this list, so a move missing here would not be compared.
constexpr Move kMoves[] = {Move::Up, Move::Down, Move::PgUp, Move::PgDn, Move::Home, Move::End};

const char* nameOf(Move move) {
    switch (move) {
        case Move::Up: return "Up";
        case Move::Down: return "Down";
        case Move::PgUp: return "PgUp";
        case Move::PgDn: return "PgDn";
        case Move::Home: return "Home";
        case Move::End: return "End";
    }
    return "?";
}

// Changes w in place, so the caller reads the result from its top and row.
void apply(ListWindow& w, Move move) {
    switch (move) {
        case Move::Up: w.up(); break;
        case Move::Down: w.down(); break;
        case Move::PgUp: w.pageUp(); break;
        case Move::PgDn: w.pageDown(); break;
        case Move::Home: w.home(); break;
        case Move::End: w.end(); break;
    }
}

// A page step is one row less, 20. The last page of 100 entries has top 100 - 21 = 79.
constexpr int kRows = 21;

// One move from a start position, with the position expected after it. The text in what names the
// case when a check fails.
struct Case {
    const char* what;
    int count, top, row;
    Move move;
    int wantTop, wantRow;
};

TEST(ListWindow, Rules) {
    // The cases at the edge of the last page fix the boundary for 100 entries. PgDn from top 58
    // gives 78, short of 79, so the bar keeps row 7; from top 59 it gives exactly 79, which counts
    // as the end, and the bar drops to row 21. PgUp from top 21 gives 1 and keeps the row, while
    // from top 20 it gives 0 and the bar goes to row 1.
    const Case cases[] = {
        // the bar moves inside the window, the window at its edges
        {"Up inside the window", 50, 10, 5, Move::Up, 10, 4},
        {"Up on row 1 scrolls back", 50, 10, 1, Move::Up, 9, 1},
        {"Up on the first entry stays", 50, 0, 1, Move::Up, 0, 1},
        {"Down inside the window", 50, 10, 5, Move::Down, 10, 6},
        {"Down on the last row scrolls on", 50, 10, 21, Move::Down, 11, 21},
        {"Down on the last entry stays", 50, 29, 21, Move::Down, 29, 21},
        {"Down on a short list's last entry stays", 5, 0, 5, Move::Down, 0, 5},
        // a page keeps one row in view and keeps the bar's row
        {"PgUp by twenty", 100, 40, 7, Move::PgUp, 20, 7},
        {"PgUp from top 21", 100, 21, 7, Move::PgUp, 1, 7},
        {"PgUp from top 20 goes to the first entry", 100, 20, 7, Move::PgUp, 0, 1},
        {"PgUp on a short list goes to the first entry", 5, 0, 4, Move::PgUp, 0, 1},
        {"PgDn by twenty", 100, 20, 7, Move::PgDn, 40, 7},
        {"PgDn that would pass the last page ends there", 100, 60, 7, Move::PgDn, 79, 21},
        {"PgDn that stops a row short of the last page", 100, 58, 7, Move::PgDn, 78, 7},
        {"PgDn that would reach the last page ends there", 100, 59, 7, Move::PgDn, 79, 21},
        {"PgDn on the last page goes to the last entry", 100, 79, 7, Move::PgDn, 79, 21},
        {"PgDn on a short list goes to the last entry", 5, 0, 2, Move::PgDn, 0, 5},
        {"PgDn on 22 entries", 22, 0, 1, Move::PgDn, 1, 21},
        // the ends
        {"Home", 100, 50, 9, Move::Home, 0, 1},
        {"End", 100, 0, 1, Move::End, 79, 21},
        {"End on a short list", 5, 0, 1, Move::End, 0, 5},
        {"End on a full window", 21, 0, 3, Move::End, 0, 21},
        // a list of one, and an empty list, whose bar has nowhere to go
        {"Down on one entry", 1, 0, 1, Move::Down, 0, 1},
        {"End on one entry", 1, 0, 1, Move::End, 0, 1},
        {"PgDn on an empty list", 0, 0, 1, Move::PgDn, 0, 1},
        {"End on an empty list", 0, 0, 1, Move::End, 0, 1},
        {"Down on an empty list", 0, 0, 1, Move::Down, 0, 1},
    };
    for (const Case& c : cases) {
        ListWindow w{c.count, kRows, c.top, c.row};
        apply(w, c.move);
        EXPECT_EQ(w.top, c.wantTop) << c.what;
        EXPECT_EQ(w.row, c.wantRow) << c.what;
    }
}

// The selector and the browser each had their own copy of these rules, the
// selector counting records from 1 and the browser entries from 0. Both are
// kept here as they were, to show that the shared window moves exactly as
// each of them did from every state a list of up to 119 entries can be in.
struct OldSelector {
    int count, top, highlight;  // top: the record on row 1, from 1
    void press(Move move) {
        // Without this, PgDn and End would set highlight to 0 on an empty list.
        if (count == 0) return;
        // Counted from 1: 100 entries give 80, with records 80 to 100 in view. The value is zero
        // or negative for lists of 20 or fewer, but it is used only where count is greater than
        // kRows.
        const int lastTop = count - (kRows - 1);
        switch (move) {
            case Move::Up:
                if (highlight > 1) {
                    --highlight;
                } else if (top > 1) {
                    --top;
                }
                break;
            case Move::Down:
                if (highlight < kRows && highlight < std::min(count, kRows)) {
                    ++highlight;
                } else if (top + kRows - 1 < count) {
                    ++top;
                }
                break;
            case Move::PgUp:
                // Counted from 1, top 21 has 20 records above it. A full step would just reach
                // record 1, and that already sends the bar to row 1.
                if (top <= kRows) {
                    top = 1;
                    highlight = 1;
                } else {
                    top -= kRows - 1;
                }
                break;
            case Move::PgDn: {
                // The last record in view when the list fills the window. With 100 entries and top
                // 60 it is 80, 20 remain, and the last page is taken; with top 59 there are 21
                // left and the window makes a plain step.
                const int bottom = top + kRows - 1;
                if (count <= kRows) {
                    highlight = count;
                } else if (bottom >= count) {
                    highlight = kRows;
                } else if (count - bottom <= kRows - 1) {
                    top = lastTop;
                    highlight = kRows;
                } else {
                    top += kRows - 1;
                }
                break;
            }
            case Move::Home:
                top = 1;
                highlight = 1;
                break;
            case Move::End:
                if (count <= kRows) {
                    highlight = count;
                } else {
                    top = lastTop;
                    highlight = kRows;
                }
                break;
        }
    }
};

struct OldBrowser {
    // last is the index of the last entry, one less than the count, so last + 1 is the row of that
    // entry in a list that fits the window.
    int last, top, row;  // top: entries above the window
    void press(Move move) {
        constexpr int step = kRows - 1;
        switch (move) {
            case Move::Up:
                if (row > 1) {
                    --row;
                } else if (top > 0) {
                    --top;
                }
                break;
            case Move::Down:
                if (row < kRows && row < last + 1) {
                    ++row;
                } else if (top + step < last) {
                    ++top;
                }
                break;
            case Move::PgUp:
                if (top > step) {
                    top -= step;
                } else {
                    top = 0;
                    row = 1;
                }
                break;
            case Move::PgDn:
                // The selector's boundary in other terms. With last 99, top 58 gives 58 + 41 = 99
                // and a plain step to 78; top 59 gives 100 and goes to the last page at 79.
                if (top + 2 * step + 1 <= last) {
                    top += step;
                } else if (last > step) {
                    top = last - step;
                    row = kRows;
                } else {
                    row = last + 1;
                }
                break;
            case Move::Home:
                top = 0;
                row = 1;
                break;
            case Move::End:
                // True from 22 entries on. With exactly 21, last is 20 and the other branch sets
                // row 21.
                if (last >= kRows) {
                    top = last - step;
                    row = kRows;
                } else {
                    row = last + 1;
                }
                break;
        }
    }
};

TEST(ListWindow, MovesAsTheSelectorAndTheBrowserDid) {
    int states = 0;
    std::vector<std::string> differences;
    // Starts at 1, as the empty list is covered by the table above. The inner loops stop at the
    // last page and at the last row that holds an entry.
    for (int count = 1; count <= 119; ++count) {
        for (int top = 0; top <= std::max(0, count - kRows); ++top) {
            for (int row = 1; row <= std::min(count, kRows); ++row) {
                for (Move move : kMoves) {
                    ++states;
                    ListWindow w{count, kRows, top, row};
                    apply(w, move);
                    // The selector's top counts from 1, hence the + 1 here and again in the
                    // comparison.
                    OldSelector selector{count, top + 1, row};
                    selector.press(move);
                    OldBrowser browser{count - 1, top, row};
                    browser.press(move);
                    const bool sameAsSelector = w.top + 1 == selector.top && w.row == selector.highlight;
                    const bool sameAsBrowser = w.top == browser.top && w.row == browser.row;
                    // Keeps only the first five differences, so that one broken rule does not
                    // flood the message.
                    if ((!sameAsSelector || !sameAsBrowser) && differences.size() < 5) {
                        differences.push_back(std::to_string(count) + " entries, top " + std::to_string(top) +
                                              ", row " + std::to_string(row) + ", " + nameOf(move));
                    }
                }
            }
        }
    }
    // Makes sure that the loops did run, since an empty list of differences would also come from
    // no states at all. They reach 104,160 positions, which with six moves each are 624,960
    // states.
    EXPECT_GT(states, 100000);
    EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

}  // namespace
}  // namespace bw::ui
