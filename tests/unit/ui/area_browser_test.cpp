/*
 * Checks the file browser at three depths: functions that turn one value into a column's text, a
 * redraw over entries put straight into app.table, and whole visits with a list on disk. For a
 * visit the keys are queued first and end with one that leaves, then openArea fills the table and
 * runBrowserLoop reads the keys; browseArea covers a visit in one call. The entries live in the
 * table while the state holds the place in it, so both are looked at afterwards, along with the
 * screens kept at each key read.
 */
#include "ui/browser/area_browser.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"
#include "platform/keys.h"
#include "support/file_records.h"
#include "testbbs/test_bbs.h"
#include "ui/browser/browser_view.h"
#include "ui/screen/main_frame.h"
#include "ui_fixture.h"

namespace bw::ui::test {
namespace {

using bw::test::commentRecord;
using bw::test::fileRecord;

// The browser's own set-up is that of its command tests: the area Utilities
// (number 12) on a test BBS.
class BrowserTest : public CommandsTest {
protected:
    // Entries F001.ZIP, F002.ZIP ... (none of them in the directory).
    void writeNumberedList(int n) {
        std::vector<std::string> lines;
        for (int i = 1; i <= n; ++i) lines.push_back(numberedEntryName(i) + " Description " + std::to_string(i));
        writeArea(lines);
    }

    // For the display tests: a state over entries put straight into the table.
    BrowserState memoryState(const std::vector<FileRecord>& entries) {
        BrowserState state(session, 1);
        state.area.name = area.name;
        state.area.number = area.number;
        for (std::size_t i = 0; i < entries.size(); ++i) app.table[static_cast<int>(i)] = entries[i];
        // last is an index, not a count, so it is one less than the number of entries; top and row
        // keep what the constructor gave them.
        state.last = static_cast<int>(entries.size()) - 1;
        return state;
    }

    std::uint8_t taggedAttribute() const {
        return attributeOf({app.settings.barColor.foreground, app.settings.defaultColor.background});
    }
};

// --- what one row shows -------------------------------------------------------

struct DescriptionCase {
    const char* what;
    bool isComment;
    std::string description;
    bool showAvatar;
    std::string shown;
};

class DescriptionShown : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionShown, FirstLineWithMarker) {
    const DescriptionCase& c = GetParam();
    FileRecord entry;
    // A comment has no name and carries the flag; its text gets 76 columns where a file's gets 45.
    entry.name = c.isComment ? "" : "FOO.ZIP";
    entry.flags = c.isComment ? kFlagComment : 0;
    entry.description = c.description;
    EXPECT_EQ(displayDescription(entry, c.showAvatar), c.shown) << c.what;
}

// Stands between the lines of a description in a record; kMore is what a row shows when there is
// more than it can hold.
const std::string kSep(1, '\xA7');
const std::string kMore(1, '\xAF');

// A file's text has 45 columns and a comment's 76, each followed by the mark when text is cut. A
// further line also puts the mark after column 45: 10 characters are padded with 35 blanks first.
// A comment of 60 has its own text there and shows no mark. Codes are taken out before anything is
// measured; a code is three bytes, or four when the third is 0x10. Literals are split before A and
// B, because a hex escape would swallow those letters as digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionShown,
    ::testing::Values(
        DescriptionCase{"short, one line", false, "A fine program", false, "A fine program"},
        DescriptionCase{"10 characters and a second line", false, "0123456789" + kSep + "more", false,
                        "0123456789" + std::string(35, ' ') + kMore},
        DescriptionCase{"first line of 50", false, std::string(50, 'a'), false, std::string(45, 'a') + kMore},
        DescriptionCase{"first line of 50 and more lines", false, std::string(50, 'a') + kSep + "b", false,
                        std::string(45, 'a') + kMore},
        DescriptionCase{"exactly 45, one line", false, std::string(45, 'a'), false, std::string(45, 'a')},
        DescriptionCase{"exactly 45 and a second line", false, std::string(45, 'a') + kSep + "b", false,
                        std::string(45, 'a') + kMore},
        DescriptionCase{"empty first line, second line", false, kSep + "second", false,
                        std::string(45, ' ') + kMore},
        DescriptionCase{"comment of 80", true, std::string(80, 'c'), false, std::string(76, 'c') + kMore},
        DescriptionCase{"comment of 76", true, std::string(76, 'c'), false, std::string(76, 'c')},
        DescriptionCase{"comment of 60 with a second line", true, std::string(60, 'c') + kSep + "x", false,
                        std::string(60, 'c')},
        DescriptionCase{"comment of 10 with a second line", true, std::string(10, 'c') + kSep + "x", false,
                        std::string(10, 'c') + std::string(35, ' ') + kMore},
        DescriptionCase{"AVATAR colour removed", false, "\x16\x01\x1EHello", false, "Hello"},
        // With ShowAvatar the code is drawn as its colour, never as bytes.
        DescriptionCase{"AVATAR colour drawn with ShowAvatar", false, "\x16\x01\x1EHello", true, "Hello"},
        DescriptionCase{"AVATAR codes between words", false, "\x16\x01\x0F" "A\x16\x01\x0E" "B", false, "AB"},
        DescriptionCase{"AVATAR code of four bytes", false, "\x16\x19\x10\x05Text", false, "Text"},
        DescriptionCase{"AVATAR code cut after one byte", false, "Hi\x16\x01", false, "Hi"},
        DescriptionCase{"AVATAR code cut at its lead", false, "Hi\x16", false, "Hi"},
        DescriptionCase{"four-byte code cut short", false, "Hi\x16\x01\x10", false, "Hi"},
        DescriptionCase{"removed codes do not count as more text", false, "\x16\x01\x1EShort", false, "Short"},
        DescriptionCase{"AVATAR in the second line only", false, "One" + kSep + "\x16\x01\x1ETwo", false,
                        "One" + std::string(42, ' ') + kMore}));

TEST(AvatarRemoval, NeverReadsPastTheEnd) {
    // Every prefix of a text full of codes: the sanitizers watch the reads.
    const std::string text = "a\x16\x01\x10\x16\x16\x10\x10\x16";
    // In the full text the a is followed by two four-byte codes that both end in 0x16, so a lead
    // byte inside a code must go with it; the shorter prefixes cut a code at each of its bytes.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::string cut = withoutAvatarCodes(text.substr(0, n));
        EXPECT_EQ(cut.find('\x16'), std::string::npos) << n;
    }
}

TEST_F(BrowserTest, FileRowColumns) {
    auto state = memoryState({
        fileRecord("FOO.ZIP", 123456, dateWord(1999, 12, 31), "A fine program"),
        fileRecord("NEWYEAR.ARJ", 7, dateWord(2000, 1, 1), "Millennium"),
        fileRecord("GONE.ZIP", 0, 0, "Not here"),
        commentRecord("---- Utilities ----"),
        fileRecord("BIG.ZIP", 99999999, dateWord(2003, 5, 17), "Shown in K to keep its columns"),
    });
    state.row = 5;
    redrawBrowser(state);

    EXPECT_EQ(windowRow(console, 1), " FOO.ZIP       123456 31-12-99 A fine program");
    // Day, month and year are each padded to two places and the year is taken without its century,
    // so 1 January 2000 ends in a 0.
    EXPECT_EQ(windowRow(console, 2), " NEWYEAR.ARJ        7  1- 1- 0 Millennium");
    EXPECT_EQ(windowRow(console, 3), " GONE.ZIP        *Off-Line*    Not here");
    EXPECT_EQ(windowText(console, 32, 3, 8), "Not here");
    EXPECT_EQ(windowText(console, 32, 1, 6), "A fine");
    EXPECT_EQ(windowRow(console, 4), " ---- Utilities ----");
    EXPECT_EQ(windowRow(console, 5), " BIG.ZIP       97656K 17- 5- 3 Shown in K to keep its columns");
    for (int row = 6; row <= 21; ++row) {
        EXPECT_EQ(windowRow(console, row), "");
        EXPECT_TRUE(rowHasAttribute(console, row, defaultAttribute()));
    }
    EXPECT_TRUE(rowHasAttribute(console, 5, barAttribute()));
    EXPECT_TRUE(rowHasAttribute(console, 1, defaultAttribute()));
}

// The column has seven places. 9999999 still fits; 10000000 / 1024 is 9765 rounded down.
// 1023999999 gives 999999K, the largest with six digits; one byte more would be 1000000K, too wide
// by one, so M takes over with 976. In the same way 2^40 would be 1048576M and becomes 1024G.
TEST(BrowserSizeColumn, ExactWhileItFitsThenInUnits) {
    const struct {
        std::int64_t size;
        const char* shown;
    } cases[] = {
        {1, "      1"},
        {9'999'999, "9999999"},
        {10'000'000, "  9765K"},
        {1'023'999'999, "999999K"},
        {1'024'000'000, "   976M"},
        {3'000'000'000, "  2861M"},
        {std::int64_t{1} << 40, "  1024G"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeColumn(c.size), c.shown) << c.size;
}

TEST_F(BrowserTest, TagMarkAndColours) {
    auto state = memoryState({fileRecord("A.ZIP", 1, dateWord(1999, 1, 1), "a"), fileRecord("B.ZIP", 1, dateWord(1999, 1, 1), "b"),
                              fileRecord("C.ZIP", 1, dateWord(1999, 1, 1), "c")});
    toggleTag(app.table[0]);
    toggleTag(app.table[1]);
    state.row = 2;
    redrawBrowser(state);

    // cell counts from the corner of the screen: the window starts at column 2 and row 3, so its
    // row 1 is screen row 3, and the mark stands in the blank column before the name.
    EXPECT_EQ(console.cell(2, 3).ch, 0xFB);
    EXPECT_TRUE(rowHasAttribute(console, 1, taggedAttribute())) << "tagged, no bar";
    EXPECT_EQ(console.cell(2, 4).ch, 0xFB);
    EXPECT_TRUE(rowHasAttribute(console, 2, barAttribute())) << "tagged under the bar";
    EXPECT_EQ(console.cell(2, 5).ch, ' ');
    EXPECT_TRUE(rowHasAttribute(console, 3, defaultAttribute()));
}

TEST_F(BrowserTest, MoreMarkerColumns) {
    auto state = memoryState({fileRecord("A.ZIP", 1, dateWord(1999, 1, 1), "0123456789" + kSep + "x"),
                              commentRecord(std::string(80, 'c')), commentRecord("short" + kSep + "more")});
    redrawBrowser(state);
    // A file's description starts in column 32, and 45 columns later comes the mark, in 77. A
    // comment starts in column 2: cut after 76 characters it has the mark in 78, and a short one
    // with a further line in 2 + 45 = 47.
    EXPECT_EQ(windowText(console, 77, 1, 1), kMore);
    EXPECT_EQ(windowText(console, 78, 1, 1), " ");
    EXPECT_EQ(windowText(console, 77, 2, 2), "c" + kMore);
    EXPECT_EQ(windowText(console, 47, 3, 1), kMore);
}

TEST_F(BrowserTest, TextFromTheListIsDrawnAsGlyphsAndCutAtTheEdge) {
    // The name is 30 characters where the column is 12 wide, so everything after it moves 18 to
    // the right and the description starts in 50 instead of 32. Its last part runs past the
    // window's edge.
    auto state = memoryState({fileRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZ.ZIP", 5, dateWord(1999, 1, 1),
                                   "Bell\x07 back\x08 esc\x1B[2J" + std::string(60, 'z')),
                              commentRecord(std::string(76, 'k') + "\x07\x0A\x0D"), fileRecord("NEXT.ZIP", 0, 0, "next")});
    drawMainFrame(console, app.settings, true);
    redrawBrowser(state);

    // The bytes 7 and 8 and the clear-screen sequence are drawn as pictures: a control acted upon
    // would beep, step back or wipe the screen.
    EXPECT_EQ(keys.beeps, 0);
    EXPECT_EQ(windowText(console, 1, 1, 31), " ABCDEFGHIJKLMNOPQRSTUVWXYZ.ZIP");
    EXPECT_EQ(windowText(console, 50, 1, 19), "Bell\x07 back\x08 esc\x1B[2J");
    EXPECT_EQ(console.cell(79, 3).ch, 'z');
    EXPECT_EQ(console.cell(80, 3).ch, 0xBA) << "the frame stays";
    // The control bytes count as characters: 76 + 3 is more than fits, so the mark follows the
    // 76th, and the line feed opens no new row.
    EXPECT_EQ(windowText(console, 1, 2, 78), " " + std::string(76, 'k') + kMore);
    EXPECT_EQ(windowRow(console, 3), " NEXT.ZIP        *Off-Line*    next");
    EXPECT_EQ(windowRow(console, 4), "");
}

TEST_F(BrowserTest, HeaderOverTheFrame) {
    drawMainFrame(console, app.settings, true);
    auto state = memoryState({fileRecord("A.ZIP", 1, 0, "a")});
    redrawBrowser(state);
    EXPECT_EQ(console.rowText(2, 1, 20), "\xC9[ 12 - Utilities ]\xCD");
    EXPECT_EQ(console.cell(2, 2).attribute, defaultAttribute());

    // The text would need 11 + 70 + 2 = 83 columns, and the frame leaves 78 between its corners,
    // so it is cut before column 80. The number is the lowest of 16 bits and takes six places.
    state.area.name = std::string(70, 'N');
    state.area.number = -32768;
    redrawBrowser(state);
    EXPECT_EQ(console.rowText(2, 1, 13), "\xC9[ -32768 - N");
    EXPECT_EQ(console.cell(79, 2).ch, 'N');
    EXPECT_EQ(console.cell(80, 2).ch, 0xBB);
    EXPECT_EQ(console.windowTop(), 3) << "the working window is selected again";
}

// --- opening an area ----------------------------------------------------------

TEST_F(BrowserTest, OpeningShowsTheReadingLineBox) {
    writeArea({"A.ZIP first", "B.ZIP second", "C.ZIP third"});
    BrowserState state(session, 1);
    openArea(state);

    EXPECT_EQ(state.last, 2);
    EXPECT_EQ(state.top, 0);
    EXPECT_EQ(state.row, 1);
    EXPECT_FALSE(state.isChanged());
    // The box stays until the first redraw: its count is one more than the lines.
    EXPECT_EQ(windowText(console, 28, 9, 23), "\xC9" + std::string(21, '\xCD') + "\xBB");
    EXPECT_EQ(windowText(console, 28, 10, 23), "\xBA Reading line # 4    \xBA");
    EXPECT_EQ(windowText(console, 28, 11, 23), "\xC8" + std::string(21, '\xCD') + "\xBC");
    EXPECT_EQ(console.cell(29, 12).attribute, popupAttribute());
    EXPECT_EQ(console.cell(46, 12).attribute, popupAttribute());
    // The header is written before the list is read.
    EXPECT_EQ(console.rowText(2, 2, 19), "[ 12 - Utilities ]");
    // The first line is shown on the terminal while the rest is read.
    ASSERT_FALSE(keys.shown.empty());
    EXPECT_EQ(windowText(keys.shown.front(), 28, 10, 23), "\xBA Reading line # 1    \xBA");
}

TEST_F(BrowserTest, SizesAndDatesComeFromTheDirectory) {
    // The list's new.zip finds the file NEW.ZIP, and the row keeps the spelling of the list.
    writeArea({"OLD.ZIP Last of the century", "new.zip First of the next", "EMPTY.ZIP zero bytes", "MISSING.ZIP x"});
    bbs.writeAreaFile(area, "OLD.ZIP", std::string(1234, 'o'), localNoon(1999, 12, 31));
    bbs.writeAreaFile(area, "NEW.ZIP", std::string(5, 'n'), localNoon(2000, 1, 1));
    bbs.writeAreaFile(area, "EMPTY.ZIP", "", localNoon(2000, 1, 1));
    keys.push(key::Esc);
    browseArea(session, 1);

    const auto& screen = keys.last();
    EXPECT_EQ(windowRow(screen, 1), " OLD.ZIP         1234 31-12-99 Last of the century");
    EXPECT_EQ(windowRow(screen, 2), " new.zip            5  1- 1- 0 First of the next");
    EXPECT_EQ(windowRow(screen, 3), " EMPTY.ZIP       *Off-Line*    zero bytes");
    EXPECT_EQ(windowRow(screen, 4), " MISSING.ZIP     *Off-Line*    x");
    EXPECT_EQ(windowRow(screen, 5), "");
}

TEST_F(BrowserTest, MissingListGivesThePlaceholderWithoutBox) {
    // The area is configured but no list is written for it, which differs from the empty list in
    // the next test: there a file is opened and the box appears.
    bbs.writeAreas({area});
    BrowserState state(session, 1);
    openArea(state);
    EXPECT_EQ(windowRow(console, 10), "") << "no progress box";
    EXPECT_EQ(state.last, 0);
    EXPECT_FALSE(state.isChanged()) << "showing the placeholder changes nothing";
    EXPECT_EQ(app.table[0].name, "DUMMY.TXT");
    EXPECT_EQ(app.table[0].flags, 0);

    redrawBrowser(state);
    EXPECT_EQ(windowRow(console, 1), " DUMMY.TXT       *Off-Line*    <No description available>");
    EXPECT_TRUE(rowHasAttribute(console, 1, barAttribute()));
    EXPECT_EQ(windowRow(console, 2), "");
}

TEST_F(BrowserTest, EmptyListGivesThePlaceholder) {
    app.settings.noDescription = "-";
    writeArea({});
    BrowserState state(session, 1);
    openArea(state);
    EXPECT_EQ(windowText(console, 28, 10, 23), "\xBA Reading line # 1    \xBA");
    redrawBrowser(state);
    EXPECT_EQ(windowRow(console, 1), " DUMMY.TXT       *Off-Line*    -");
    EXPECT_FALSE(state.isChanged());
}

// --- movement -----------------------------------------------------------------

struct MoveCase {
    // top is the index of the entry in the first row and row counts from 1, so the entry under the
    // bar has the number top + row: with top 79 and row 21 it is the hundredth.
    const char* what;
    int entries;
    std::vector<int> keys;  // extended keys by scan code
    int top;
    int row;
};

class BrowserMovement : public BrowserTest, public ::testing::WithParamInterface<MoveCase> {};

std::vector<int> times(int scanCode, int n) { return std::vector<int>(static_cast<std::size_t>(n), scanCode); }

TEST_P(BrowserMovement, KeepsWindowAndBar) {
    const MoveCase& c = GetParam();
    writeNumberedList(c.entries);
    for (int key : c.keys) keys.pushExtended(key);
    keys.push(key::Esc);
    BrowserState state(session, 1);
    openArea(state);
    runBrowserLoop(state);

    EXPECT_EQ(state.top, c.top);
    EXPECT_EQ(state.row, c.row);
    const auto& screen = keys.last();
    EXPECT_EQ(windowText(screen, 2, 1, 8), numberedEntryName(c.top + 1));
    EXPECT_EQ(barRow(screen), c.row);
    EXPECT_EQ(windowText(screen, 2, c.row, 8), numberedEntryName(c.top + c.row));
    // With 5 entries rows 6 to 21 must be blank; with 22 and top 1 the page is full and the loop
    // does nothing.
    const int shown = std::min(21, c.entries - c.top);
    for (int row = shown + 1; row <= 21; ++row) EXPECT_EQ(windowRow(screen, row), "") << row;
}

// The window has 21 rows, so top goes no further than the number of entries less 21: 1 for 22
// entries, 79 for 100. A page is 20, which keeps one row in sight. Four times PgDn gives 20, 40,
// 60 and then 79 in place of 80, with the bar on row 21, the last entry. PgUp keeps the bar's row
// (79 to 59, 40 to 20) unless it arrives at the top, where the bar goes to row 1. 22 times Down is
// 20 steps to row 21 and 2 of scrolling.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserMovement,
    ::testing::Values(MoveCase{"5: Down stops at row 5", 5, times(scan::Down, 8), 0, 5},
                      MoveCase{"5: End", 5, {scan::End}, 0, 5}, MoveCase{"5: PgDn", 5, {scan::PgDn}, 0, 5},
                      MoveCase{"5: Home", 5, {scan::End, scan::Home}, 0, 1},
                      MoveCase{"5: PgUp", 5, {scan::End, scan::PgUp}, 0, 1},
                      MoveCase{"5: Up at the first entry", 5, {scan::Up}, 0, 1},
                      MoveCase{"22: End", 22, {scan::End}, 1, 21},
                      MoveCase{"22: PgUp after End", 22, {scan::End, scan::PgUp}, 0, 1},
                      MoveCase{"22: PgDn", 22, {scan::PgDn}, 1, 21},
                      MoveCase{"22: Down 21 times", 22, times(scan::Down, 21), 1, 21},
                      MoveCase{"22: Down past the last", 22, times(scan::Down, 25), 1, 21},
                      MoveCase{"22: Up from the bottom row keeps the window", 22, {scan::End, scan::Up}, 1, 20},
                      MoveCase{"100: PgDn from the start", 100, {scan::PgDn}, 20, 1},
                      MoveCase{"100: PgDn keeps the row", 100, {scan::Down, scan::Down, scan::PgDn}, 20, 3},
                      MoveCase{"100: PgDn from top 60", 100, times(scan::PgDn, 4), 79, 21},
                      MoveCase{"100: PgDn at the end", 100, times(scan::PgDn, 6), 79, 21},
                      MoveCase{"100: End", 100, {scan::End}, 79, 21},
                      MoveCase{"100: Down at the last entry", 100, {scan::End, scan::Down}, 79, 21},
                      MoveCase{"100: PgUp from the end", 100, {scan::End, scan::PgUp}, 59, 21},
                      MoveCase{"100: PgUp from top 20", 100, {scan::PgDn, scan::Down, scan::PgUp}, 0, 1},
                      MoveCase{"100: PgUp from top 40", 100, {scan::PgDn, scan::PgDn, scan::Down, scan::PgUp}, 20, 2},
                      MoveCase{"100: Down scrolls at row 21", 100, times(scan::Down, 22), 2, 21},
                      MoveCase{"100: Up scrolls at row 1", 100, {scan::End, scan::Home, scan::PgDn, scan::Up}, 19, 1},
                      MoveCase{"100: Home", 100, {scan::PgDn, scan::PgDn, scan::Home}, 0, 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return "case" + std::to_string(info.index); });

// --- tagging and leaving ------------------------------------------------------

TEST_F(BrowserTest, SpaceAndTToggleAndMoveDown) {
    writeNumberedList(3);
    keys.push(' ');
    keys.push('t');
    keys.push('T');   // on the last entry: tagged, the bar stays
    keys.push(' ');   // and untagged again
    keys.push(key::Esc);
    BrowserState state(session, 1);
    openArea(state);
    runBrowserLoop(state);

    EXPECT_TRUE(app.table[0].tagged());
    EXPECT_TRUE(app.table[1].tagged());
    EXPECT_FALSE(app.table[2].tagged());
    EXPECT_EQ(state.row, 3);
    EXPECT_FALSE(state.isChanged()) << "tags are not stored in FILES.BBS";
    // The last screen was kept at Esc, the one before it at the second space, so it shows the list
    // just after T.
    const auto& afterT = keys.screens.at(keys.screens.size() - 2);
    EXPECT_EQ(console.cell(2, 3).ch, 0xFB);
    EXPECT_EQ(afterT.cell(2, 5).ch, 0xFB);
    EXPECT_EQ(keys.last().cell(2, 5).ch, ' ');
}

TEST_F(BrowserTest, TagAllAndUntagAllSkipEntriesWithoutName) {
    // A line that begins with a blank is a comment, an empty one an entry with neither name nor
    // flag.
    writeArea({"A.ZIP a", " comment", "", "B.ZIP b"});
    keys.pushExtended(scan::Down);
    keys.push(' ');                  // tags the comment, moves to the blank entry
    keys.pushExtended(scan::AltT);   // tags A and B only
    keys.push(key::Esc);
    BrowserState state(session, 1);
    openArea(state);
    runBrowserLoop(state);
    ASSERT_EQ(state.last, 3);
    EXPECT_EQ(app.table[0].flags, kFlagTagged);
    // Space tags what is under the bar, a comment too; Alt-T and Ctrl-T pass over entries without
    // a name, so this tag outlives both.
    EXPECT_EQ(app.table[1].flags, kFlagComment | kFlagTagged);
    EXPECT_EQ(app.table[2].flags, 0);
    EXPECT_EQ(app.table[3].flags, kFlagTagged);

    keys.push(key::CtrlT);
    keys.push(key::Esc);
    // Esc ended the first run by way of this flag, so it is cleared before the same state runs
    // again.
    state.leave = false;
    runBrowserLoop(state);
    EXPECT_EQ(app.table[0].flags, 0);
    EXPECT_EQ(app.table[1].flags, kFlagComment | kFlagTagged) << "a comment keeps its tag";
    EXPECT_EQ(app.table[3].flags, 0);
    EXPECT_FALSE(state.isChanged());
}

TEST_F(BrowserTest, EscQAndLowerCaseQLeave) {
    writeNumberedList(3);
    // 27 is Esc. The letters are made int because a braced list in a for must hold one type.
    for (int key : {27, int{'Q'}, int{'q'}}) {
        keys.push('x');  // keys without a command do nothing
        keys.pushExtended(scan::F10);
        keys.push(key);
        EXPECT_EQ(browseArea(session, 1), VisitEnd::Left);
        EXPECT_TRUE(keys.empty());
    }
}

TEST_F(BrowserTest, StateStartsAfreshOnEveryVisit) {
    writeNumberedList(30);
    keys.pushExtended(scan::End);
    keys.push(key::Esc);
    browseArea(session, 1);
    keys.push(key::Esc);
    browseArea(session, 1);
    // End had put the bar on row 21 with top 9 (30 - 21); the second visit shows neither.
    EXPECT_EQ(barRow(keys.last()), 1);
    EXPECT_EQ(windowText(keys.last(), 2, 1, 8), numberedEntryName(1));
}

}  // namespace
}  // namespace bw::ui::test
