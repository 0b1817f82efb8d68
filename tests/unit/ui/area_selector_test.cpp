/*
 * Runs selectArea() against a prepared area file and a scripted key queue, then checks the
 * returned choice together with what was on the screen. The file and the keys must be in place
 * before the call, and the script has to hold a key that ends the selection. The keyboard double
 * keeps one screen in keys.screens per read, and an extended key takes two reads, so an index
 * picks a moment in the script and last() is the screen at the final read. windowText() and
 * windowRow() count from the list window, whose top left cell is screen column 2, row 3, while
 * cell() takes screen coordinates.
 */
#include "ui/selector/area_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "testbbs/test_bbs.h"
#include "ui_fixture.h"

namespace bw::ui::test {
namespace {

namespace scan = platform::scan;

class AreaSelectorTest : public UiTest {
protected:
    // Area names hold their position and the numbers start at 101, so the two cannot be confused
    // in an expected value.
    void writeAreas(int n) { bbs.writeAreas(numberedAreas(n)); }

    // The position shown on a window row (names are "Area <position>"), 0 for a blank row.
    static int positionOnRow(const platform::Console& screen, int row) {
        const std::string name = windowRow(screen, row);
        // The number and its separator take 9 characters and "Area " takes 5, so the position
        // starts at offset 14: "   103 - Area 3" gives 3.
        if (name.size() < 14) return 0;
        return std::stoi(name.substr(14));
    }
};

std::vector<int> times(int scanCode, int n) { return std::vector<int>(static_cast<std::size_t>(n), scanCode); }

// Joins key lists so that a case can put a repeated key before others. The left operand is taken
// by value, so the caller's list stays unchanged.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PagingCase {
    // For the reader of the table. The generated test names use the case's index instead, because
    // GoogleTest names cannot hold spaces.
    const char* what;
    int areas;
    // Position handed to selectArea(). It may lie outside 1..areas, and the table then expects the
    // nearest existing area.
    int start;
    std::vector<int> keys;  // extended keys, by scan code
    // firstShown and lastShown are positions in the area file; bar is a window row counted from 1,
    // so the highlighted area is firstShown + bar - 1.
    int firstShown;
    int lastShown;
    int bar;
};

class SelectorPaging : public AreaSelectorTest, public ::testing::WithParamInterface<PagingCase> {};

// Each case ends with Enter, which must return the highlighted area.
TEST_P(SelectorPaging, ShowsPageAndBar) {
    const PagingCase& c = GetParam();
    writeAreas(c.areas);
    for (int key : c.keys) keys.pushExtended(key);
    keys.push(key::Enter);

    const AreaChoice chosen = selectArea(session, c.start, SelectorMode::Interactive);

    // The last read is the Enter, so this screen shows the list after all of the case's keys have
    // taken effect.
    const platform::Console& screen = keys.last();
    EXPECT_EQ(positionOnRow(screen, 1), c.firstShown);
    const int shownRows = c.lastShown - c.firstShown + 1;
    EXPECT_EQ(positionOnRow(screen, shownRows), c.lastShown);
    // Rows below a short list must be blank and without a leftover bar. With a full page of 21
    // rows the loop has nothing to check.
    for (int row = shownRows + 1; row <= 21; ++row) {
        EXPECT_EQ(windowRow(screen, row), "") << "row " << row;
        EXPECT_TRUE(rowHasAttribute(screen, row, defaultAttribute())) << "row " << row;
    }
    EXPECT_EQ(barRow(screen), c.bar);
    // With 30 areas and start 25 the page is 10 to 30 and the bar is on row 16, so the choice must
    // be 10 + 16 - 1 = 25.
    EXPECT_EQ(chosen, AreaChoice::area(c.firstShown + c.bar - 1));
}

// The window holds 21 rows and a page step is 20, so one row stays visible: top 41 goes to 21 or
// 61 with the bar still on row 5. The highest top is areas - 20, which is 80 for a hundred areas.
// A step past either end stops there and moves the bar to the first or last area: from top 70,
// PgDn gives top 80 and bar 21. In the last case the top runs 1, 21, 41, 40, 20, and the final
// Down puts the bar on row 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectorPaging,
    ::testing::Values(
        PagingCase{"five areas open on the start", 5, 3, {}, 1, 5, 3},
        PagingCase{"five areas PgDn", 5, 3, {scan::PgDn}, 1, 5, 5},
        PagingCase{"five areas End", 5, 3, {scan::End}, 1, 5, 5},
        PagingCase{"five areas PgUp", 5, 3, {scan::PgUp}, 1, 5, 1},
        PagingCase{"five areas Home", 5, 3, {scan::Home}, 1, 5, 1},
        PagingCase{"Down on the last of five does nothing", 5, 3, {scan::End, scan::Down}, 1, 5, 5},
        PagingCase{"Up on the first record does nothing", 5, 1, {scan::Up}, 1, 5, 1},
        PagingCase{"start beyond the last of five", 5, 9, {}, 1, 5, 5},
        PagingCase{"start position 0", 5, 0, {}, 1, 5, 1},
        PagingCase{"thirty areas first page", 30, 1, {}, 1, 21, 1},
        PagingCase{"thirty areas Down 20 times", 30, 1, times(scan::Down, 20), 1, 21, 21},
        PagingCase{"thirty areas Down 21 times scrolls one", 30, 1, times(scan::Down, 21), 2, 22, 21},
        PagingCase{"thirty areas PgDn from the first page", 30, 1, {scan::PgDn}, 10, 30, 21},
        PagingCase{"thirty areas PgDn on the last page", 30, 25, {scan::PgDn}, 10, 30, 21},
        PagingCase{"thirty areas start 25", 30, 25, {}, 10, 30, 16},
        PagingCase{"thirty areas start beyond the last", 30, 40, {}, 10, 30, 21},
        PagingCase{"Up on the top row scrolls back", 30, 5, {scan::Up}, 4, 24, 1},
        PagingCase{"twenty-two areas Down 21 times", 22, 1, times(scan::Down, 21), 2, 22, 21},
        PagingCase{"twenty-two areas PgDn", 22, 1, {scan::PgDn}, 2, 22, 21},
        PagingCase{"twenty-two areas End", 22, 1, {scan::End}, 2, 22, 21},
        PagingCase{"hundred areas PgUp keeps the row", 100, 41, times(scan::Down, 4) + std::vector{scan::PgUp}, 21,
                   41, 5},
        PagingCase{"hundred areas PgDn keeps the row", 100, 41, times(scan::Down, 4) + std::vector{scan::PgDn}, 61,
                   81, 5},
        PagingCase{"hundred areas PgUp near the start", 100, 15, {scan::PgUp}, 1, 21, 1},
        PagingCase{"hundred areas PgUp from top 21", 100, 21, {scan::PgUp}, 1, 21, 1},
        PagingCase{"hundred areas PgUp from top 22", 100, 22, {scan::PgUp}, 2, 22, 1},
        PagingCase{"hundred areas PgDn to the end", 100, 70, {scan::PgDn}, 80, 100, 21},
        PagingCase{"hundred areas End then Home", 100, 50, {scan::End, scan::Home}, 1, 21, 1},
        PagingCase{"hundred areas End", 100, 1, {scan::End}, 80, 100, 21},
        PagingCase{"paging back and forth rereads the right records", 100, 1,
                   {scan::PgDn, scan::Down, scan::PgDn, scan::Up, scan::Up, scan::PgUp, scan::Down}, 20, 40, 2}),
    [](const ::testing::TestParamInfo<PagingCase>& info) { return "case" + std::to_string(info.index); });

// The areas differ in number width, so a wrong field width shows up as a shifted name. The number
// ends in column 6 and the name follows the three-character separator.
TEST_F(AreaSelectorTest, RowShowsNumberRightAlignedAndNameFromColumnTen) {
    std::vector<testbbs::AreaSpec> areas(3);
    areas[0].name = "Seven";
    areas[0].number = 7;
    areas[1].name = "Big";
    areas[1].number = 12345;
    areas[2].name = "Minus";
    areas[2].number = -1;
    for (auto& a : areas) a.downloadPath = "C:\\FILES\\X\\";
    bbs.writeAreas(areas);
    keys.push(key::Enter);

    selectArea(session, 2, SelectorMode::Interactive);

    const auto& screen = keys.last();
    EXPECT_EQ(windowText(screen, 1, 1, 14), "     7 - Seven");
    EXPECT_EQ(windowText(screen, 6, 1, 1), "7");
    EXPECT_EQ(windowText(screen, 1, 2, 12), " 12345 - Big");
    EXPECT_EQ(windowText(screen, 1, 3, 14), "    -1 - Minus");
    EXPECT_EQ(windowText(screen, 10, 3, 5), "Minus");
    // The bar spans the whole width of the window, the other rows are in the default colours.
    EXPECT_TRUE(rowHasAttribute(screen, 2, barAttribute()));
    EXPECT_TRUE(rowHasAttribute(screen, 1, defaultAttribute()));
    EXPECT_TRUE(rowHasAttribute(screen, 3, defaultAttribute()));
}

// The file order 5, 2, 9 is neither sorted nor equal to the positions. End reaches the third
// record, so the result must be 3 and not 9, and the rows must keep the file's order.
TEST_F(AreaSelectorTest, ChoosesByPositionNotByAreaNumber) {
    std::vector<testbbs::AreaSpec> areas(3);
    const int numbers[] = {5, 2, 9};
    for (int i = 0; i < 3; ++i) {
        areas[static_cast<std::size_t>(i)].name = "N" + std::to_string(numbers[i]);
        areas[static_cast<std::size_t>(i)].number = static_cast<std::int16_t>(numbers[i]);
        areas[static_cast<std::size_t>(i)].downloadPath = "C:\\FILES\\X\\";
    }
    bbs.writeAreas(areas);
    keys.pushExtended(scan::End);
    keys.push(key::Enter);
    EXPECT_EQ(selectArea(session, 1, SelectorMode::Interactive), AreaChoice::area(3));
    EXPECT_EQ(windowText(keys.last(), 1, 1, 9), "     5 - ");
    EXPECT_EQ(windowText(keys.last(), 1, 2, 9), "     2 - ");
    EXPECT_EQ(windowText(keys.last(), 1, 3, 9), "     9 - ");
}

// The name carries a bell, an escape sequence and a backspace, which must land in screen cells
// instead of being acted on. The number -32768 is one character wider than 12345, so this name
// begins in column 11. The name is too long for the row, and an intact second row shows that the
// rest did not wrap.
TEST_F(AreaSelectorTest, NamesFromTheFileAreGlyphsAndNeverWrap) {
    std::vector<testbbs::AreaSpec> areas(2);
    areas[0].name = std::string("Bell\x07 Esc\x1B[2J Back\x08 end") + std::string(47, 'x');  // fills its room
    areas[0].number = -32768;
    areas[1].name = "Second";
    for (auto& a : areas) a.downloadPath = "C:\\FILES\\X\\";
    bbs.writeAreas(areas);
    keys.push(key::Enter);

    selectArea(session, 2, SelectorMode::Interactive);

    const auto& screen = keys.last();
    EXPECT_EQ(keys.beeps, 0);
    EXPECT_EQ(windowText(screen, 1, 1, 24), " -32768 - Bell\x07 Esc\x1B[2J ");
    // Cut at the window's edge: column 78 holds the name's 69th character, the frame is intact.
    EXPECT_EQ(screen.cell(79, 3).ch, 'x');
    EXPECT_EQ(screen.cell(80, 3).ch, 0xBA);
    EXPECT_EQ(windowRow(screen, 2), "     0 - Second");
}

TEST_F(AreaSelectorTest, EmptyAreaFileShowsEmptyListAndIgnoresEnter) {
    bbs.writeAreas({});
    keys.push(key::Enter);   // nothing to return
    keys.push(key::Esc);   // the quit question
    keys.push('y');
    EXPECT_EQ(selectArea(session, 1, SelectorMode::Interactive), AreaChoice::none());
    // Index 1 is the read of Esc, after Enter was ignored and before the quit question covers part
    // of the list.
    const auto& beforeEscape = keys.screens.at(1);
    // The bar stands on row 1 as always, over a blank row.
    EXPECT_TRUE(rowHasAttribute(beforeEscape, 1, barAttribute()));
    for (int row = 1; row <= 21; ++row) {
        EXPECT_EQ(windowRow(beforeEscape, row), "");
        if (row > 1) {
            EXPECT_TRUE(rowHasAttribute(beforeEscape, row, defaultAttribute()));
        }
    }
}

// Start 4 lies beyond an empty list, and no movement key may take the bar off row 1. Destination
// mode lets Esc end the call without a question to answer.
TEST_F(AreaSelectorTest, EmptyAreaFileIgnoresMovementKeys) {
    bbs.writeAreas({});
    for (int key : {scan::Down, scan::PgDn, scan::End, scan::Up, scan::PgUp, scan::Home}) keys.pushExtended(key);
    keys.push(key::Enter);
    keys.push(key::Esc);
    EXPECT_EQ(selectArea(session, 4, SelectorMode::Destination), AreaChoice::none());
    EXPECT_EQ(barRow(keys.last()), 1);
}

TEST_F(AreaSelectorTest, TrailingPartialRecordIsNotAnArea) {
    bbs.writeAreas(numberedAreas(2));
    const std::string path = bbs.host("C:\\LORA\\SYSFILE.DAT");
    // One extra byte is less than a whole record. If it counted as a third area, End would go
    // there and row 3 would not be blank.
    testbbs::writeFile(path, testbbs::readFile(path) + "z");
    keys.pushExtended(scan::End);
    keys.push(key::Enter);
    EXPECT_EQ(selectArea(session, 1, SelectorMode::Interactive), AreaChoice::area(2));
    EXPECT_EQ(windowRow(keys.last(), 3), "");
}

class MissingAreaFile : public AreaSelectorTest, public ::testing::WithParamInterface<SelectorMode> {};

TEST_P(MissingAreaFile, WritesThreeLinesAndAsksTheCallerToEnd) {
    bbs.writeSettings();  // a BBS without SYSFILE.DAT
    // Hides the cursor first, so that the Normal shape checked below can only come from the call.
    console.setCursorShape(platform::CursorShape::None);

    EXPECT_EQ(selectArea(session, 1, GetParam()), AreaChoice::areaFileMissing());

    // Reads the live console, because without a key read there is no stored screen to look at.
    EXPECT_EQ(windowRow(console, 1), "Unable to find the file-area description of LoraBBS!");
    EXPECT_EQ(windowRow(console, 2), "Please run Lora Setup, and re-configure your BBS.");
    EXPECT_EQ(windowRow(console, 3), "Exiting with error-level 1...");
    EXPECT_EQ(console.cell(2, 3).attribute, defaultAttribute());
    EXPECT_EQ(keys.beeps, 1);
    EXPECT_EQ(console.cursorShape(), platform::CursorShape::Normal);
    EXPECT_TRUE(keys.screens.empty()) << "no key was read";
}

INSTANTIATE_TEST_SUITE_P(BothModes, MissingAreaFile,
                         ::testing::Values(SelectorMode::Interactive, SelectorMode::Destination));

// Start 5 puts area 5 on the top row. The first Down moves to 6, the refused quit must leave the
// bar there, and the second Down gives 7.
TEST_F(AreaSelectorTest, QuitQuestionAnsweredNoKeepsTheSelection) {
    writeAreas(30);
    keys.pushExtended(scan::Down);
    keys.push(key::Esc);
    keys.push('n');
    keys.pushExtended(scan::Down);
    keys.push(key::Enter);

    EXPECT_EQ(selectArea(session, 5, SelectorMode::Interactive), AreaChoice::area(7));

    const auto& question = keys.screens.at(3);  // read of the answer (Down took two reads)
    EXPECT_EQ(windowText(question, 26, 9, 28), "\xC9" + std::string(26, '\xCD') + "\xBB");
    EXPECT_EQ(windowText(question, 26, 10, 28), "\xBA Quit Brindlewicket [Y/n] \xBA");
    EXPECT_EQ(windowText(question, 26, 11, 28), "\xC8" + std::string(26, '\xCD') + "\xBC");
    // Screen column 27, row 12 is window column 26, row 10, the left edge of the question box.
    EXPECT_EQ(question.cell(27, 12).attribute, popupAttribute());

    // First read after the answer: the box must be gone and the bar still on row 2, before the
    // second Down acts.
    const auto& after = keys.screens.at(4);
    EXPECT_EQ(windowText(after, 26, 10, 28).find("Quit"), std::string::npos);
    EXPECT_EQ(barRow(after), 2);
}

struct QuitAnswer {
    // Raw key codes, pushed one by one, so an extended key has to be written as its prefix
    // followed by the scan code.
    std::vector<int> keys;
    bool quits;
};

class QuitQuestion : public AreaSelectorTest, public ::testing::WithParamInterface<QuitAnswer> {};

// Here 'q' opens the question, as Esc does in other tests. Enter counts as yes, while Esc or an
// extended key counts as no and returns to the list.
TEST_P(QuitQuestion, DefaultsToYes) {
    writeAreas(3);
    keys.push('q');
    for (int key : GetParam().keys) keys.push(key);
    if (!GetParam().quits) keys.push(key::Enter);  // Enter on the list chooses area 1
    EXPECT_EQ(selectArea(session, 1, SelectorMode::Interactive),
              GetParam().quits ? AreaChoice::none() : AreaChoice::area(1));
    // An empty queue shows that the answer and, after a no, the closing Enter were all read.
    EXPECT_TRUE(keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion,
                         ::testing::Values(QuitAnswer{{key::Enter}, true}, QuitAnswer{{'y'}, true}, QuitAnswer{{'Y'}, true},
                                           QuitAnswer{{'n'}, false}, QuitAnswer{{key::Esc}, false},
                                           QuitAnswer{{platform::kExtendedPrefix, scan::F1}, false}));

TEST_F(AreaSelectorTest, DestinationModeCancelsWithoutQuestion) {
    writeAreas(3);
    keys.push(key::Esc);
    EXPECT_EQ(selectArea(session, 2, SelectorMode::Destination), AreaChoice::none());
    // A single stored screen means that Esc was the only read, so no question waited for an
    // answer. The check must come before the later calls read more keys.
    EXPECT_EQ(keys.screens.size(), 1u);
    keys.push('q');
    EXPECT_EQ(selectArea(session, 2, SelectorMode::Destination), AreaChoice::none());
    keys.push(key::Enter);
    EXPECT_EQ(selectArea(session, 2, SelectorMode::Destination), AreaChoice::area(2));
}

// The start is area 2, with a neighbour on both sides, so a stray move up or down would change the
// result.
TEST_F(AreaSelectorTest, OtherKeysDoNothing) {
    writeAreas(3);
    keys.pushText("!# ");
    keys.pushExtended(scan::F2);
    keys.push(key::Enter);
    EXPECT_EQ(selectArea(session, 2, SelectorMode::Interactive), AreaChoice::area(2));
}

TEST_F(AreaSelectorTest, DrawsTheFrameWithoutClearingTheScreen) {
    writeAreas(3);
    // Opens the window to the whole screen so that the text goes to screen column 40 of the top
    // row, beside the title that selectArea() draws.
    console.setWindow(1, 1, 80, 25);
    console.gotoXY(40, 1);
    console.write("left over");
    keys.push(key::Enter);
    selectArea(session, 1, SelectorMode::Interactive);
    const auto& screen = keys.last();
    EXPECT_EQ(screen.rowText(1, 4, 30), "Brindlewicket version 0.25\xE1");
    EXPECT_EQ(screen.rowText(1, 40, 48), "left over");
    EXPECT_EQ(screen.cell(1, 2).ch, 0xC9);
    // The active window must lie inside the frame, whose corner is at column 1, row 2.
    EXPECT_EQ(screen.windowLeft(), 2);
    EXPECT_EQ(screen.windowTop(), 3);
}

// A help file of the viewer's format with one page for topic 10.
void writeHelpFile(const std::string& path, int topic, const std::string& line) {
    // The index is 64 bytes with the topic in its first byte; the remaining entries stay zero.
    std::string bytes(64, '\0');
    bytes[0] = static_cast<char>(topic);
    auto record = [&](const std::string& text) {
        // Records have a fixed size of 77 bytes: the topic in byte 0 and the text from byte 4.
        // Text may be at most 73 characters, since a longer one would lengthen the record and
        // shift those after it.
        std::string r(77, '\0');
        r[0] = static_cast<char>(topic);
        r.replace(4, text.size(), text);
        bytes += r;
    };
    record(line);
    // Marks the end of the topic, where the viewer waits for a key.
    record("<EOH>");
    testbbs::writeFile(path, bytes);
}

// The reads are two for F1, one for the space and one for Enter, so index 2 shows the help page
// and the last screen shows the list again. The blank row 4 proves that help text was removed, and
// the bar must still be on area 2.
TEST_F(AreaSelectorTest, F1ShowsTopicTenAndPaintsTheListAgain) {
    writeAreas(3);
    writeHelpFile(app.helpFilePath, 10, "Selector help text");
    keys.pushExtended(scan::F1);
    keys.push(' ');   // the viewer's key at the end of the topic
    keys.push(key::Enter);

    EXPECT_EQ(selectArea(session, 2, SelectorMode::Interactive), AreaChoice::area(2));

    const auto& help = keys.screens.at(2);  // F1 took two reads
    EXPECT_EQ(windowText(help, 4, 3, 18), "Selector help text");
    EXPECT_EQ(help.cell(3, 4).ch, 0xC9);
    const auto& after = keys.last();
    EXPECT_EQ(windowRow(after, 3), "   103 - Area 3");
    EXPECT_EQ(windowRow(after, 4), "");
    EXPECT_EQ(barRow(after), 2);
}

}  // namespace
}  // namespace bw::ui::test
