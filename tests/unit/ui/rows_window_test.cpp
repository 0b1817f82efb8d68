/*
 * Exercises a window of list rows with a selection bar: drawing entries from a given first row,
 * blanking the rows below the last one, and moving the bar by key. The tests alternate between
 * moving the bar and drawing again, then read the console's text and attributes. Positions count
 * from 0, while window rows count from 1.
 */
#include "ui/popups/rows_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/screen/screen_layout.h"
#include "unit/ui/ui_fixture.h"

namespace bw::ui::test {
namespace {

namespace scan = platform::scan;

class RowsWindowTest : public UiTest {
protected:
    // The whole window starts blank in the default colours, so a row found in the bar's colours
    // was put there by the test's own drawing.
    RowsWindowTest() {
        selectWorkingWindow(console);
        console.setColors(app.settings.defaultColor);
        console.clearWindow();
    }

    void draw(const RowsWindow& rows, const std::vector<std::string>& texts, bool barOnEmptyList = false) {
        // The position indexes the texts directly, so drawing may ask only for entries that exist.
        // With an empty list it must not ask at all.
        rows.drawRows(console, app.settings,
                      [&texts](int position) { return texts[static_cast<std::size_t>(position)]; }, barOnEmptyList);
    }
};

TEST_F(RowsWindowTest, DrawsItsRowsFromItsFirstRowWithTheBarAndBlanksBelowTheLast) {
    drawBarRow(console, app.settings, 1, " heading");
    // Three entries in four rows from window row 2: the entries take rows 2 to 4 and row 5 is left
    // to be blanked.
    RowsWindow rows(3, 4, 2);
    draw(rows, {" one", " two", " three"});
    EXPECT_EQ(windowRow(console, 1), " heading");
    EXPECT_TRUE(rowHasAttribute(console, 1, barAttribute())) << "a bar row stays the caller's";
    EXPECT_EQ(windowRow(console, 2), " one");
    EXPECT_EQ(windowRow(console, 4), " three");
    EXPECT_EQ(windowRow(console, 5), "");
    // barRow returns the first row in the bar's colours, which is the heading, so the bar on the
    // entries needs its own check on row 2.
    EXPECT_EQ(barRow(console), 1) << "the heading, then the bar on the first entry";
    EXPECT_TRUE(rowHasAttribute(console, 2, barAttribute()));
    EXPECT_TRUE(rowHasAttribute(console, 5, defaultAttribute()));

    EXPECT_TRUE(rows.move(platform::KeyPress{true, scan::End}));
    draw(rows, {" one", " two", " three"});
    EXPECT_EQ(rows.barPosition(), 2);
    EXPECT_TRUE(rowHasAttribute(console, 2, defaultAttribute()));
    EXPECT_TRUE(rowHasAttribute(console, 4, barAttribute()));
    EXPECT_EQ(console.attribute(), defaultAttribute()) << "the default colours after the rows";
}

TEST_F(RowsWindowTest, AnEmptyListShowsTheBarOnlyWhenAsked) {
    for (const bool barOnEmptyList : {false, true}) {
        RowsWindow rows(0, 3, 1);
        draw(rows, {}, barOnEmptyList);
        EXPECT_EQ(windowRow(console, 1), "");
        EXPECT_EQ(rowHasAttribute(console, 1, barAttribute()), barOnEmptyList);
        EXPECT_TRUE(rowHasAttribute(console, 2, defaultAttribute()));
    }
}

TEST_F(RowsWindowTest, OnlyTheSixMovingKeysMoveTheBar) {
    // A page moves by one row less than the window shows: PgDn goes from 4 to 4 + 9 = 13, and PgUp
    // stops at 0 instead of -5. An ordinary 'H' has the code 72, which is also the scan code of
    // Up, so the extended flag has to tell them apart.
    const struct {
        platform::KeyPress key;
        bool moves;
        int position;  // of the bar after it, from the fifth of 30 entries in 10 rows
    } cases[] = {
        {{true, scan::Up}, true, 3},       {{true, scan::Down}, true, 5},   {{true, scan::PgUp}, true, 0},
        {{true, scan::PgDn}, true, 13},    {{true, scan::Home}, true, 0},   {{true, scan::End}, true, 29},
        {{false, key::Enter}, false, 4},   {{false, key::Esc}, false, 4},   {{true, scan::F1}, false, 4},
        {{false, 'H'}, false, 4},          {{true, scan::Left}, false, 4},
    };
    for (const auto& c : cases) {
        // A new window for each case, since moves add up. Four times Down takes the bar from
        // position 0 to 4.
        RowsWindow rows(30, 10, 2);
        for (int i = 0; i < 4; ++i) rows.move(platform::KeyPress{true, scan::Down});
        EXPECT_EQ(rows.move(c.key), c.moves) << c.key.code;
        EXPECT_EQ(rows.barPosition(), c.position) << c.key.code;
    }
}

}  // namespace
}  // namespace bw::ui::test
