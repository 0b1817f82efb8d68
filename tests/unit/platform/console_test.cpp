/*
 * Checks a text console that holds its 80 by 25 cells in memory, so a test can write and then read
 * the result back with cell() and rowText(). Two coordinate systems meet here, both counting from
 * 1: gotoXY(), whereX() and whereY() count from the window's top left corner, while cell(),
 * rowText() and the window edges count from the screen's. Tests that need a bell or key presses
 * attach a ScriptedKeys object, which counts beeps and presents and plays back a fixed list of
 * keys.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "support/scripted_keys.h"

namespace bw::platform {
namespace {

using bw::test::ScriptedKeys;
using bw::test::ScriptExhausted;

// The count must not be negative: the cast would turn it into a huge length and the string
// constructor would throw.
std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// Where the cursor stands (column, row) in the window and on the screen, and
// the window's edges on the screen (left, top, right, bottom): each one value
// to compare.
std::pair<int, int> cursorOf(const Console& console) { return {console.whereX(), console.whereY()}; }
std::pair<int, int> screenCursorOf(const Console& console) {
    return {console.screenCursorX(), console.screenCursorY()};
}
std::array<int, 4> windowOf(const Console& console) {
    return {console.windowLeft(), console.windowTop(), console.windowRight(), console.windowBottom()};
}

// A screen whose every row is filled with its own letter, so scrolling shows.
void fillRowsWithLetters(Console& console) {
    for (int row = 1; row <= kScreenRows; ++row) {
        console.gotoXY(1, row);
        // Row 1 gets 'A' and row 25 gets 'Y'. This relies on writeGlyphs() stopping at the right
        // edge: write() would scroll as soon as the last cell of row 25 was filled, and row 1
        // would then hold 'B'.
        console.writeGlyphs(repeat(static_cast<char>('A' + row - 1), kScreenColumns));
    }
}

TEST(Console, StartsAsABlankGreyScreenWithTheWholeScreenAsWindow) {
    Console console;
    EXPECT_EQ(windowOf(console), (std::array{1, 1, 80, 25}));
    EXPECT_EQ(console.cell(80, 25), (Cell{' ', 0x07}));
    EXPECT_EQ(cursorOf(console), std::pair(1, 1));
}

TEST(Console, SetWindowPutsTheCursorAtItsTopLeftAndIgnoresRectanglesOffTheScreen) {
    Console console;
    console.setWindow(2, 3, 79, 23);
    // Moved off (1,1) so that a refused rectangle which still reset the cursor would be noticed.
    console.gotoXY(5, 5);
    struct Case {
        int left, top, right, bottom;
    };
    // Each rectangle breaks one rule: left or top below 1, right above 80, bottom above 25, left
    // past right, top past bottom. A refused call must leave both the window and the cursor alone.
    for (const Case& c : {Case{0, 3, 79, 23}, Case{2, 0, 79, 23}, Case{2, 3, 81, 23}, Case{2, 3, 79, 26},
                          Case{40, 3, 39, 23}, Case{2, 10, 79, 9}}) {
        console.setWindow(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(windowOf(console), (std::array{2, 3, 79, 23}));
        EXPECT_EQ(cursorOf(console), std::pair(5, 5)) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
    console.setWindow(10, 10, 10, 10);  // a single cell is a window too
    EXPECT_EQ(screenCursorOf(console), std::pair(10, 10));
}

TEST(Console, GotoOutsideTheWindowIsIgnored) {
    Console console;
    console.setWindow(2, 3, 79, 23);
    // The window is 79-2+1 = 78 columns by 23-3+1 = 21 rows, so (78,21) is its last cell, at
    // screen column 2+78-1 = 79 and row 3+21-1 = 23.
    console.gotoXY(78, 21);
    EXPECT_EQ(screenCursorOf(console), std::pair(79, 23));
    // Each target lies one step past one edge while its other coordinate is valid, so neither
    // clamping nor moving along one axis would pass.
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {79, 1}, {1, 22}}) {
        console.gotoXY(x, y);
        EXPECT_EQ(cursorOf(console), std::pair(78, 21));
    }
}

TEST(Console, ColoursKeepTheirDefinedBits) {
    struct Case {
        int foreground, background;
        std::uint8_t attribute;
    };
    // The foreground keeps the bits 0x8F and the background its low three, shifted up by four. So
    // 14+128 on 1 gives 0x8E | 0x10 = 0x9E, and 16+3 on 15 loses bit 4 of the one and bit 3 of the
    // other: 0x03 | 0x70 = 0x73.
    for (const Case& c : {Case{7, 0, 0x07}, Case{15, 9, 0x1F}, Case{14 + 128, 1, 0x9E}, Case{16 + 3, 15, 0x73},
                          Case{255, 255, 0xFF}, Case{0x70, 8, 0x00}}) {
        Console console;
        console.setForeground(c.foreground);
        console.setBackground(c.background);
        EXPECT_EQ(console.attribute(), c.attribute) << c.foreground << " on " << c.background;
        console.write("x");
        EXPECT_EQ(console.cell(1, 1).attribute, c.attribute);
    }
}

TEST(Console, WritingWrapsAtTheWindowsRightEdge) {
    Console console;
    console.setWindow(11, 5, 20, 8);
    // The window is ten columns wide: ten of the twelve characters fill row 5, "ab" goes to row 6,
    // and the cursor ends in column 3 of the window's second row.
    console.write("0123456789ab");
    EXPECT_EQ(console.rowText(5, 11, 20), "0123456789");
    EXPECT_EQ(console.rowText(6, 11, 20), "ab        ");
    EXPECT_EQ(console.cell(21, 5).ch, ' ');  // nothing outside the window
    EXPECT_EQ(cursorOf(console), std::pair(3, 2));
}

TEST(Console, EightyCharactersOnRow24EndAtTheStartOfRow25WithoutScrolling) {
    Console console;
    fillRowsWithLetters(console);
    console.gotoXY(1, 24);
    // The 80th character moves the cursor on at once, but row 25 is still free below, so nothing
    // scrolls and its 'Y's stay.
    console.write(repeat('#', 80));
    EXPECT_EQ(cursorOf(console), std::pair(1, 25));
    EXPECT_EQ(console.rowText(1), repeat('A', 80));
    EXPECT_EQ(console.rowText(24), repeat('#', 80));
    EXPECT_EQ(console.rowText(25), repeat('Y', 80));
}

TEST(Console, ACharacterInTheLastCellScrollsTheWindowAtOnce) {
    Console console;
    fillRowsWithLetters(console);
    console.setBackground(1);
    console.gotoXY(80, 25);
    // The wrap is not held back until the next character: filling the bottom right cell scrolls
    // right away, so '!' is already on row 24 when write() returns.
    console.write("!");
    EXPECT_EQ(console.rowText(1), repeat('B', 80));
    EXPECT_EQ(console.rowText(24), repeat('Y', 79) + "!");
    EXPECT_EQ(console.rowText(25), repeat(' ', 80));
    EXPECT_EQ(console.cell(1, 25).attribute, 0x17);  // the new row takes the current colours
    EXPECT_EQ(cursorOf(console), std::pair(1, 25));
}

TEST(Console, ScrollingMovesOnlyTheWindowsContents) {
    Console console;
    fillRowsWithLetters(console);
    console.setWindow(2, 3, 79, 23);
    // Window row 21 is screen row 23, the window's last, so the line end has to scroll. Columns 2
    // to 79 of rows 4 to 23 each move up one row: row 3 takes the 'D's of row 4, and row 23 is
    // blanked.
    console.gotoXY(1, 21);
    console.write("\n");
    EXPECT_EQ(console.rowText(2), repeat('B', 80));              // above the window
    EXPECT_EQ(console.rowText(3), "C" + repeat('D', 78) + "C");  // the frame columns stay
    EXPECT_EQ(console.rowText(22), "V" + repeat('W', 78) + "V");
    EXPECT_EQ(console.rowText(23), "W" + repeat(' ', 78) + "W");
    EXPECT_EQ(console.rowText(24), repeat('X', 80));  // below the window
}

TEST(Console, LineEndCarriageReturnAndBackspace) {
    Console console;
    console.setWindow(11, 5, 20, 8);
    console.write("abc\ndef");
    EXPECT_EQ(console.rowText(5, 11, 14), "abc ");
    EXPECT_EQ(console.rowText(6, 11, 14), "def ");
    // A carriage return goes to the window's left edge and erases nothing: 'X' replaces 'd' and
    // "ef" remains.
    console.write("\rX");
    EXPECT_EQ(console.rowText(6, 11, 14), "Xef ");
    // The cursor is in column 2 after the 'X', so the first backspace reaches column 1 and the
    // other three have nowhere to go; none of them climbs to the row above.
    console.write("\b\b\b\bY");  // stops at the left edge
    EXPECT_EQ(console.rowText(6, 11, 14), "Yef ");
    EXPECT_EQ(console.cell(10, 6).ch, ' ');
    console.gotoXY(5, 4);
    console.write("\nZ");  // line end on the bottom row scrolls
    EXPECT_EQ(console.rowText(8, 11, 14), "Z   ");
    EXPECT_EQ(console.rowText(5, 11, 14), "Yef ");
}

TEST(Console, BellBeepsAndWritesNothing) {
    // Declared before the console, so it is destroyed after it and the attached pointer stays
    // valid for the console's whole life.
    ScriptedKeys keys;
    Console console;
    console.attach(&keys);
    console.write("a\ab");
    EXPECT_EQ(keys.beeps, 1);
    EXPECT_EQ(console.rowText(1, 1, 3), "ab ");
    EXPECT_EQ(console.whereX(), 3);
}

TEST(Console, PrintFormatsLikePrintf) {
    Console console;
    console.print("%5d|%s|%-4s|%c", 42, "name", "ab", 'z');
    EXPECT_EQ(console.rowText(1, 1, 17), "   42|name|ab  |z");
    console.gotoXY(1, 2);
    // 300 characters from the start of row 2 fill rows 2 to 4 with 240 and leave 60 on row 5,
    // which shows that long formatted output is not cut short.
    const std::string longText(300, 'q');
    console.print("%s", longText.c_str());
    EXPECT_EQ(console.rowText(5, 1, 60), repeat('q', 60));
}

TEST(Console, GlyphsAreWrittenAsTheyAreAndCutAtTheRightEdge) {
    ScriptedKeys keys;
    Console console;
    console.attach(&keys);
    console.setWindow(2, 3, 79, 23);
    console.gotoXY(1, 21);
    // 105 characters meet 78 columns on the window's bottom row: the five control codes take a
    // cell each, 73 of the 'x's fit and the rest are dropped. The cursor stays on the last column,
    // since wrapping from here would scroll.
    console.writeGlyphs(std::string("\a\b\n\r\x1B", 5) + repeat('x', 100));
    EXPECT_EQ(keys.beeps, 0);
    EXPECT_EQ(console.rowText(23, 2, 6), std::string("\a\b\n\r\x1B", 5));
    EXPECT_EQ(console.rowText(23, 7, 79), repeat('x', 73));
    EXPECT_EQ(console.cell(80, 23).ch, ' ');
    EXPECT_EQ(console.rowText(22, 2, 79), repeat(' ', 78));  // no scroll
    EXPECT_EQ(cursorOf(console), std::pair(78, 21));
}

TEST(Console, ClearWindowAndClearToEndOfRowUseTheCurrentColours) {
    Console console;
    fillRowsWithLetters(console);
    console.setWindow(2, 3, 79, 23);
    console.setBackground(4);
    console.gotoXY(5, 5);
    // Window position (5,5) is screen column 6 on row 7. The frame cell and four 'G's to its left
    // stay, columns 6 to 79 (74 cells) are blanked, and column 80 lies outside the window. Blanks
    // take attribute 0x47, background 4 with the default foreground 7.
    console.clearToEndOfRow();
    EXPECT_EQ(console.rowText(7), "G" + repeat('G', 4) + repeat(' ', 74) + "G");
    EXPECT_EQ(console.cell(6, 7).attribute, 0x47);
    EXPECT_EQ(console.cell(5, 7).attribute, 0x07);
    EXPECT_EQ(console.whereX(), 5);
    console.clearWindow();
    EXPECT_EQ(console.rowText(3), "C" + repeat(' ', 78) + "C");
    EXPECT_EQ(console.rowText(23), "W" + repeat(' ', 78) + "W");
    EXPECT_EQ(console.cell(79, 23).attribute, 0x47);
    EXPECT_EQ(console.rowText(2), repeat('B', 80));
    EXPECT_EQ(cursorOf(console), std::pair(1, 1));
}

TEST(Console, ReadKeyPresentsTheScreenFirst) {
    // Six script entries make four key presses, because each prefix is consumed together with the
    // code after it. key::Enter appears both with and without the prefix to show that the same
    // number gives two different keys.
    ScriptedKeys keys({'x', kExtendedPrefix, scan::Up, kExtendedPrefix, key::Enter, key::Enter});
    Console console;
    console.attach(&keys);
    EXPECT_EQ(console.readKey(), ordinaryKey('x'));
    EXPECT_EQ(keys.presents, 1);
    // An extended key is one key press: the prefix and its scan code together,
    // and a scan code is never taken for the ordinary key of the same number.
    EXPECT_EQ(console.readKey(), extendedKey(scan::Up));
    EXPECT_EQ(console.readKey(), extendedKey(key::Enter));
    EXPECT_EQ(console.readKey(), ordinaryKey(key::Enter));
    EXPECT_TRUE(keys.empty());
    // Reading past the end of the script throws instead of waiting, so a test that asks for too
    // many keys fails rather than hangs.
    EXPECT_THROW(console.readKey(), ScriptExhausted);
}

TEST(Console, CursorShape) {
    Console console;
    EXPECT_EQ(console.cursorShape(), CursorShape::Normal);
    console.setCursorShape(CursorShape::None);
    EXPECT_EQ(console.cursorShape(), CursorShape::None);
}

}  // namespace
}  // namespace bw::platform
