/*
 * Draws the main frame on a console and compares the resulting characters, colour attributes and
 * selected window cell by cell. The first test clears the screen beforehand, the second draws over
 * a screen full of known letters to show which cells stay untouched, and the third changes the
 * colours in the settings. Columns and rows are counted from 1 on an 80 by 25 screen.
 */
#include "ui/screen/main_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "platform/console.h"
#include "ui_fixture.h"

namespace bw::ui::test {
namespace {

class MainFrameTest : public ::testing::Test {
protected:
    Settings settings;
    platform::Console console;
    // Computed at each call, so a test that changes the settings before drawing compares against
    // the new colours.
    std::uint8_t frameAttribute() const { return attributeOf(settings.defaultColor); }
};

TEST_F(MainFrameTest, ClearedFrameHasTitleBorderAndStatus) {
    drawMainFrame(console, settings, true);

    // Three blanks, 26 characters of title and the 0xE1 byte make 30 columns, and the 50 blanks
    // fill the row to 80.
    EXPECT_EQ(console.rowText(1), "   Brindlewicket version 0.25\xE1" + std::string(50, ' '));
    // Column 4 holds the first letter of the title, which takes the bar's foreground but the
    // default background.
    EXPECT_EQ(console.cell(4, 1).attribute, (settings.barColor.foreground & 0x0F) | (settings.defaultColor.background << 4));
    EXPECT_EQ(console.rowText(2), "\xC9" + std::string(78, '\xCD') + "\xBB");
    for (int row = 3; row <= 23; ++row) {
        EXPECT_EQ(console.cell(1, row).ch, 0xBA);
        EXPECT_EQ(console.cell(80, row).ch, 0xBA);
        EXPECT_EQ(console.rowText(row, 2, 79), std::string(78, ' '));
    }
    EXPECT_EQ(console.rowText(24), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(console.rowText(25, 71, 80), "F1 = Help ");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(console.cell(column, 2).attribute, frameAttribute());
    }
    // The help text has nine characters, so the colour check stops at column 79 although the text
    // check above also covers the blank in column 80.
    for (int column = 71; column <= 79; ++column) EXPECT_EQ(console.cell(column, 25).attribute, frameAttribute());
    // The working window is selected in the default colours.
    EXPECT_EQ(console.windowLeft(), 2);
    EXPECT_EQ(console.windowTop(), 3);
    EXPECT_EQ(console.windowRight(), 79);
    EXPECT_EQ(console.windowBottom(), 23);
    EXPECT_EQ(console.attribute(), frameAttribute());
}

TEST_F(MainFrameTest, WithoutClearingKeepsEverythingButTheFrameTexts) {
    console.setColors({7, 0});
    // Each row gets its own letter, 'b' for row 1 up to 'y' for row 24, so a row that was moved or
    // overwritten shows up.
    for (int row = 1; row <= 24; ++row) {
        console.gotoXY(1, row);
        console.write(std::string(80, static_cast<char>('a' + row % 26)));
    }
    console.gotoXY(1, 25);
    console.write(std::string(79, 'z'));

    drawMainFrame(console, settings, false);

    EXPECT_EQ(console.rowText(1, 1, 3), "bbb");
    // The title ends in column 30, so the old letters must survive on both sides of it.
    EXPECT_EQ(console.rowText(1, 31, 80), std::string(50, 'b'));
    EXPECT_EQ(console.cell(1, 1).attribute, 0x07);
    EXPECT_EQ(console.rowText(25, 1, 70), std::string(70, 'z'));
    EXPECT_EQ(console.rowText(25, 71, 79), "F1 = Help");
    for (int row = 3; row <= 23; ++row) {
        EXPECT_EQ(console.rowText(row, 2, 79), std::string(78, static_cast<char>('a' + row % 26))) << row;
        EXPECT_EQ(console.cell(1, row).attribute, frameAttribute());
        EXPECT_EQ(console.cell(80, row).attribute, frameAttribute());
        EXPECT_EQ(console.cell(2, row).attribute, 0x07);
    }
    EXPECT_EQ(console.cell(80, 24).ch, 0xBC);
    EXPECT_EQ(console.cell(80, 24).attribute, frameAttribute());
}

TEST_F(MainFrameTest, ColoursFollowTheSettings) {
    settings.defaultColor = {14 + 128, 9};  // blinking yellow on blue (9 shows as 1)
    settings.barColor = {12, 0};
    drawMainFrame(console, settings, true);
    // The foreground 142 splits into the blink bit 0x80 and colour 14, and background 9 keeps its
    // low three bits, 1, which gives 0x9E.
    EXPECT_EQ(console.cell(1, 2).attribute, 0x80 | 0x10 | 14);
    EXPECT_EQ(console.cell(40, 10).attribute, 0x10 | 7);  // cleared in the background, foreground as it was
    EXPECT_EQ(console.cell(4, 1).attribute, 0x10 | 12);
}

}  // namespace
}  // namespace bw::ui::test
