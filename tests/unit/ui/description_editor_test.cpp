/*
 * Checks the description editor by playing scripted key presses into a console, then comparing the
 * returned text, the cursor position and the screen as it stood when a key was read. A table of
 * cases runs through one parameterized test, and the screen tests share its fixture. Both go
 * through `edit`, which queues the keys, adds Esc and runs the editor to its end, so screens are
 * looked up afterwards in the recorder. The last test skips the console and presses random keys
 * straight on the model, checking its state after each one.
 */
#include "ui/editor/description_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "support/scripted_keys.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "ui/editor/description_editor_model.h"

namespace bw::ui {
namespace {

namespace key = platform::key;
namespace scan = platform::scan;
using platform::extendedKey;
using platform::ordinaryKey;
using platform::Console;
using platform::CursorShape;

// Must stay above the `kFull` group of constants: they are built by `joinLines`, which reads S,
// and objects in one source file are initialized in the order of their definitions.
const std::string S = "\xA7";  // the line separator

// A line whose characters tell their offset apart (a-z, 0-9 repeating); never 'X'.
std::string run(int length) {
    // Being local, the pattern is ready at the first call, even while the constants further down
    // are still being initialized. It holds no capital letter, so a typed 'X' stands out in an
    // expected text.
    static const std::string pattern = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
    return text;
}

// Puts a separator before every line but the first, so an empty line shows up as two neighbouring
// separators or as one at either end. It neither cuts long lines nor checks the capacity.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? S : "") + lines[i];
    return text;
}

// "L01".."Ln", one per line.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
    return lines;
}

// Indexes here count from 0 while the editor's positions count from 1: a character typed at
// position 78 is expected at index 77.
std::string withInsert(std::string text, std::size_t at, const std::string& what) { return text.insert(at, what); }
std::string withErase(std::string text, std::size_t at) { return text.erase(at, 1); }

// The key presses of a script, built in reading order.
struct Keys {
    // One entry per key read, not per key press: an extended key takes two entries.
    std::vector<int> codes;
    Keys& text(const std::string& s) {
        // Goes through unsigned char so that bytes from 0x80 up become codes 128 to 255 instead of
        // negative numbers where char is signed.
        for (unsigned char c : s) codes.push_back(c);
        return *this;
    }
    // Queues a key that arrives as a single code, such as Enter, Backspace or a raw byte that
    // `text` would be awkward for.
    Keys& key(int code, int times = 1) {
        for (int i = 0; i < times; ++i) codes.push_back(code);
        return *this;
    }
    // Queues the prefix and the scan code for each press, so `ext(scan::Del, 3)` adds six codes.
    // Tests that index the recorded screens have to count both reads.
    Keys& ext(int scanCode, int times = 1) {
        for (int i = 0; i < times; ++i) {
            codes.push_back(platform::kExtendedPrefix);
            codes.push_back(scanCode);
        }
        return *this;
    }
};
// Starts a chain. The chained calls return a reference to this temporary, which lives to the end
// of the full expression: fine as an argument to `edit` or copied into an EditCase, but dangling
// if bound to a reference variable.
Keys keys() { return Keys{}; }

using Recorder = bw::test::ScreenRecorder;

// Fixture with a console whose keys come from a recorder that keeps a copy of the screen for each
// key read. Positions in its helpers are those of the working window, not of the whole screen.
class EditorScreen : public ::testing::Test {
protected:
    EditorScreen() {
        console.attach(&device);
        console.setWindow(2, 3, 79, 23);  // the working window of the main frame
    }

    // Opens the editor on `description`, plays the keys and ends with Esc.
    std::string edit(const std::string& description, const Keys& script, const std::string& name = "FOO.ZIP") {
        FileRecord entry;
        entry.name = name;
        entry.description = description;
        // The whole script is queued beforehand because `editDescription` returns only when the
        // editor is left.
        for (int code : script.codes) device.push(code);
        device.push(key::Esc);
        std::string result = editDescription(console, settings, helpFile, entry);
        // A code left over would mean that the editor ended before it had read the final Esc.
        EXPECT_TRUE(device.empty());
        return result;
    }

    // The screen as it stood when Esc was read.
    const Console& shown() const { return device.screens.back(); }
    // Window column and row of the working window, `length` cells.
    static std::string text(const Console& screen, int column, int row, int length) {
        // The window starts at screen column 2, row 3, hence the shifts of 1 and 2. `rowText`
        // takes the first and last column, both included: 4 cells from window column 70 are screen
        // columns 71 to 74.
        return screen.rowText(row + 2, column + 1, column + length);
    }
    std::string text(int column, int row, int length) const { return text(shown(), column, row, length); }
    // Four cells, right-aligned: a count of 1 reads as three blanks and "1".
    std::string freeCount() const { return text(70, 1, 4); }
    // Six cells in the form "%2d,%2d " with the text row first, then the column, as in " 1,59 ".
    std::string position() const { return text(73, 2, 6); }
    std::string modeIndicator() const { return text(75, 1, 3); }

    std::uint8_t editorAttribute() const {
        // The editor's colour mixes two settings: the foreground of the bar colour in the low four
        // bits and the background of the default colour in bits 4 to 6.
        return static_cast<std::uint8_t>((settings.barColor.foreground & 0x0F) |
                                         ((settings.defaultColor.background & 0x07) << 4));
    }

    Settings settings;
    // Names a missing file, so that no test depends on real help text. A test that wants help sets
    // its own path before calling `edit`.
    std::string helpFile = "/nonexistent/BRINDLEW.HLP";
    // Declared before the console, so it is destroyed after it: the console stays attached to this
    // device for its whole life.
    Recorder device;
    Console console;
};

std::string padded(std::string text) {
    // 78 is the width of the working window, columns 2 to 79 of the screen. A longer text would be
    // cut to that width.
    text.resize(78, ' ');
    return text;
}

// ---------------------------------------------------------------------------
// Every key's effect, seen on the returned text and on the cursor position
// shown at column 73, row 2 when Esc is read.

struct EditCase {
    // Also becomes the last part of the test's name, so it has to be unique within the table and
    // made of letters, digits and underscores only.
    const char* name;
    std::string description;
    Keys script;
    std::string expected;
    int row;
    // Column in the window, not the position in the line. The two differ once the view is scrolled
    // sideways: position 79 stands in column 59 when the view starts at character 21.
    int column;
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.name; }

// Six lines of the greatest length, 255, and five separators: 1530 + 5 = 1535, the most a
// description holds. No line needs a cut on opening.
const std::string kFull = joinLines({run(255), run(255), run(255), run(255), run(255), run(255)});  // 1535
// Also full, 77 + 5 * 255 + 177 + 6 separators, but its first line ends at 77 characters. End
// therefore puts the cursor in column 78, the last one, without scrolling.
const std::string kFullAfter77 =
    joinLines({run(77), run(255), run(255), run(255), run(255), run(255), run(177)});      // 1535
// Full with a first line of 3 characters, 3 + 5 * 255 + 251 + 6, so that a refused key is down to
// the total and not to the line's own limit.
const std::string kFullShortFirst =
    joinLines({"abc", run(255), run(255), run(255), run(255), run(255), run(251)});        // 1535
// One character short of full: room for a separator, but not for a separator and a space.
const std::string k1534 = joinLines({run(255), run(255), run(255), run(255), run(255), run(254)});
// Two stored lines that are too long. They open as 255 + 255 + 255 + 225 and 255 + 255 + 34, and
// separators at all five cuts would make 1540, so the cuts have to be joined again to get back to
// 1535.
const std::string kLongRuns = run(990) + S + run(544);                                     // 1535

// Builds the table. Most scripts end by typing an 'X', which shows in the returned text where the
// cursor really was, and the expected column is then one further right than before the 'X'.
std::vector<EditCase> editCases() {
    // More lines than the 100 the editor holds; the rest is expected to be dropped on opening.
    std::vector<std::string> lines120 = numbered(1, 120);
    std::vector<std::string> lines100(lines120.begin(), lines120.begin() + 100);
    const std::vector<std::string> hundredX(100, "x");

    // kLongRuns with three characters deleted at its start: the cuts of the
    // first run keep their separators, the last two cuts join again.
    const std::string first = run(990).substr(3);
    // After three deletions the text has 987 + 1 + 544 = 1532 characters, which leaves room for
    // three of the five cut separators. So 252 + 255 + 255 + 225 + 544 with four separators comes
    // to 1535 again.
    const std::string partlyRejoined = first.substr(0, 252) + S + first.substr(252, 255) + S +
                                       first.substr(507, 255) + S + first.substr(762) + S + run(544);

    std::vector<std::string> withoutLast = numbered(1, 28);
    withoutLast.push_back("XL29");
    std::vector<std::string> afterDeletes = numbered(1, 11);
    afterDeletes.push_back("L29");
    afterDeletes.push_back("XL30");
    std::vector<std::string> nineteen = numbered(1, 19);
    // The empty half below a split is given a space, and the 'X' typed in column 1 goes in front
    // of it.
    nineteen.push_back("X ");
    std::vector<std::string> twentyFive = numbered(1, 25);
    std::vector<std::string> scrolledTyped = twentyFive;
    scrolledTyped[20] = "XL21";
    std::vector<std::string> upTyped = twentyFive;
    upTyped[1] = "XL02";

    // Sideways scrolling goes in steps of 20 and keeps the cursor on its character. In a line of
    // 100, End stands at position 101, column 41 of a view starting at 61. 39 times Left reach
    // column 2, and the 40th only scrolls: the view starts at 41 and position 62 is now in column
    // 22. Likewise, Right in column 78 moves the view to 21 and the cursor to column 58, still at
    // position 78.
    return {
        // Opening and leaving.
        {"EmptyOpensAsOneEmptyLine", "", keys(), "", 1, 1},
        {"TrailingSeparatorIsDropped", "abc" + S, keys(), "abc", 1, 1},
        {"NeighbouringSeparatorsKeepTheEmptyLine", "a" + S + S + "b", keys(), "a" + S + S + "b", 1, 1},
        {"LeadingSeparatorOpensAnEmptyFirstLine", S + "a", keys(), S + "a", 1, 1},
        {"MoreThan100LinesKeepTheFirst100", joinLines(lines120), keys(), joinLines(lines100), 1, 1},
        {"StoredLongLineOpensCutAt255", run(300), keys(), run(300).substr(0, 255) + S + run(300).substr(255), 1, 1},
        {"CutsPastCapacityJoinAgain", kLongRuns, keys(), kLongRuns, 1, 1},
        {"CutsPastCapacityJoinOnlyAsNeeded", kLongRuns, keys().ext(scan::Del, 3), partlyRejoined, 1, 1},
        // Home and End.
        {"EndGoesBehindTheLastCharacter", "abcdef", keys().ext(scan::End), "abcdef", 1, 7},
        {"HomeGoesBackToColumn1", "abcdef", keys().ext(scan::End).ext(scan::Home).text("X"), "Xabcdef", 1, 2},
        {"EndOn78Characters", run(78), keys().ext(scan::End).text("X"), run(78) + "X", 1, 60},
        {"EndOn100Characters", run(100), keys().ext(scan::End), run(100), 1, 41},
        {"HomeUnscrolls", run(100), keys().ext(scan::End).ext(scan::Home).text("X"), "X" + run(100), 1, 2},
        // Left and Right.
        {"LeftAndRightMoveOneCharacter", "abc", keys().ext(scan::Right, 2).ext(scan::Left).text("X"), "aXbc", 1, 3},
        {"LeftAtColumn1StaysThere", "abc", keys().ext(scan::Left).text("X"), "Xabc", 1, 2},
        {"RightStopsBehindTheLastCharacter", "abc", keys().ext(scan::Right, 5).text("X"), "abcX", 1, 5},
        {"LeftAtColumn2ScrollsBackOnTheSameCharacter", run(100),
         keys().ext(scan::End).ext(scan::Left, 40).text("X"), withInsert(run(100), 61, "X"), 1, 23},
        {"SecondLeftAfterTheScrollMovesOneCharacter", run(100),
         keys().ext(scan::End).ext(scan::Left, 41).text("X"), withInsert(run(100), 60, "X"), 1, 22},
        {"RightAtColumn78ScrollsOnTheSameCharacter", run(100),
         keys().ext(scan::Right, 78).text("X"), withInsert(run(100), 77, "X"), 1, 59},
        // Up and Down with the column fit.
        {"DownKeepsTheColumnOnALongerLine", "abcdef" + S + "abcdefgh",
         keys().ext(scan::Right, 3).ext(scan::Down).text("X"), "abcdef" + S + "abcXdefgh", 2, 5},
        {"UpGoesBehindTheEndOfAShorterLine", "abc" + S + "abcdef",
         keys().ext(scan::Down).ext(scan::End).ext(scan::Up).text("X"), "abcX" + S + "abcdef", 1, 5},
        {"DownOntoTheLastCharacterGoesBehindIt", "abcdef" + S + "abc",
         keys().ext(scan::Right, 2).ext(scan::Down), "abcdef" + S + "abc", 2, 4},
        {"DownFromAScrolledViewGoesToColumn1", run(100) + S + run(100),
         keys().ext(scan::End).ext(scan::Down).text("X"), run(100) + S + "X" + run(100), 2, 2},
        {"DownOntoA78LineAtColumn78PlacesAsEnd", run(100) + S + run(78),
         keys().ext(scan::Right, 77).ext(scan::Down).text("X"), run(100) + S + run(78) + "X", 2, 60},
        {"DownAtTheLastLineStays", "a" + S + "b", keys().ext(scan::Down, 3), "a" + S + "b", 2, 2},
        {"UpAtTheFirstLineStays", "abc", keys().ext(scan::Right).ext(scan::Up).text("X"), "aXbc", 1, 3},
        {"DownScrollsWhenLinesFollow", joinLines(twentyFive), keys().ext(scan::Down, 20).text("X"),
         joinLines(scrolledTyped), 19, 2},
        {"UpScrollsBackAtRow1", joinLines(twentyFive), keys().ext(scan::Down, 20).ext(scan::Up, 19).text("X"),
         joinLines(upTyped), 1, 2},
        // Typing.
        {"TypingInserts", "ac", keys().ext(scan::Right).text("b"), "abc", 1, 3},
        {"TypingAppends", "ab", keys().ext(scan::End).text("cd"), "abcd", 1, 5},
        {"OnlyPrintableCharactersAreTyped", "",
         keys().key(0xA7).key(127).key(255).key(1).key(9).key(10).text("a").key(0x80).key(0xFE),
         "a\x80\xFE", 1, 4},
        {"UnknownExtendedKeysAreIgnored", "abc", keys().ext(scan::F2).ext(scan::PgDn).ext(0xA7), "abc", 1, 1},
        {"Typing78CharactersScrollsTheView", "", keys().text(run(78)), run(78), 1, 59},
        {"TypingAtColumn78OverTextScrolls", run(100), keys().ext(scan::Right, 77).text("X"),
         withInsert(run(100), 77, "X"), 1, 59},
        {"OverwriteReplaces", "abc", keys().ext(scan::Ins).text("X"), "Xbc", 1, 2},
        {"OverwriteAppendsBehindTheEnd", "ab", keys().ext(scan::Ins).ext(scan::End).text("cd"), "abcd", 1, 5},
        {"FullLineRefusesInsertAltogether", run(255), keys().text("X"), run(255), 1, 1},
        {"FullLineTakesOverwrite", run(255), keys().ext(scan::Ins).text("X"), "X" + run(255).substr(1), 1, 2},
        {"FullLineRefusesOverwriteBehindTheEnd", run(255), keys().ext(scan::Ins).ext(scan::End).text("X"),
         run(255), 1, 56},
        {"FullDescriptionInsertMovesOverTheText", kFullShortFirst, keys().text("XY"), kFullShortFirst, 1, 3},
        {"FullDescriptionRefusesAppendInOverwrite", kFullShortFirst,
         keys().ext(scan::Ins).ext(scan::End).text("X"), kFullShortFirst, 1, 4},
        {"FullDescriptionTakesOverwrite", kFull, keys().ext(scan::Ins).text("X"), "X" + kFull.substr(1), 1, 2},
        {"FullDescriptionAtColumn78BehindTheEndStays", kFullAfter77, keys().ext(scan::End).text("X"),
         kFullAfter77, 1, 78},
        // Del and Backspace.
        {"DelRemovesTheCharacterUnderTheCursor", "abc", keys().ext(scan::Right).ext(scan::Del), "ac", 1, 2},
        {"DelAtTheEndDoesNothing", "abc" + S + "def", keys().ext(scan::End).ext(scan::Del), "abc" + S + "def", 1, 4},
        {"DelOfTheOnlyCharacterLeavesASpace", "a", keys().ext(scan::Del), " ", 1, 1},
        {"DelInAScrolledViewOntoA77LineUnscrolls", run(78), keys().ext(scan::End).ext(scan::Left).ext(scan::Del),
         run(77), 1, 78},
        {"BackspaceRemovesTheCharacterBefore", "abc", keys().ext(scan::End).key(key::Backspace), "ab", 1, 3},
        {"BackspaceAtTheStartDoesNothing", "abc" + S + "def", keys().ext(scan::Down).ext(scan::Home).key(key::Backspace),
         "abc" + S + "def", 2, 1},
        {"BackspaceOfTheOnlyCharacterLeavesASpace", "a", keys().ext(scan::End).key(key::Backspace), " ", 1, 1},
        {"BackspaceAtTheEndOfAScrolled78LineUnscrolls", run(78), keys().ext(scan::End).key(key::Backspace), run(77), 1, 78},
        {"BackspaceInsideA78LineKeepsTheColumn", run(78), keys().ext(scan::Right, 9).key(key::Backspace).text("X"),
         withInsert(withErase(run(78), 8), 8, "X"), 1, 10},
        {"BackspaceAtColumn2OfAScrolledViewKeepsTheCharacter", run(100),
         keys().ext(scan::End).ext(scan::Left, 39).key(key::Backspace).text("X"),
         withInsert(withErase(run(100), 60), 60, "X"), 1, 22},
        // Enter.
        {"EnterAtColumn1LeavesASpaceAbove", "abc", keys().key(key::Enter), " " + S + "abc", 2, 1},
        {"EnterOnAnEmptyLineGivesTwoSpaces", "", keys().key(key::Enter), " " + S + " ", 2, 1},
        {"EnterSplitsAtTheCursor", "abcdef", keys().ext(scan::Right, 3).key(key::Enter).text("X"), "abc" + S + "Xdef", 2,
         2},
        {"EnterAtTheEndLeavesASpaceBelow", "abc" + S + "z", keys().ext(scan::End).key(key::Enter),
         "abc" + S + " " + S + "z", 2, 1},
        {"EnterAtRow19Scrolls", joinLines(numbered(1, 19)),
         keys().ext(scan::Down, 18).ext(scan::End).key(key::Enter).text("X"), joinLines(nineteen), 19, 2},
        {"EnterWith100LinesDoesNothing", joinLines(hundredX), keys().key(key::Enter), joinLines(hundredX), 1, 1},
        {"EnterPastCapacityDoesNothing", kFull, keys().ext(scan::Right).key(key::Enter), kFull, 1, 2},
        {"EnterThatFillsTheDescriptionIsTaken", k1534, keys().ext(scan::Right).key(key::Enter),
         "a" + S + k1534.substr(1), 2, 1},
        {"EnterThatWouldAddTwoIsRefused", k1534, keys().key(key::Enter), k1534, 1, 1},
        // Ctrl-Y.
        {"CtrlYOnTheOnlyLineGivesNoDescription", "abc", keys().key(key::CtrlY), "<No description available>", 1, 1},
        {"CtrlYRemovesTheCursorLine", "a" + S + "b" + S + "c", keys().ext(scan::Down).key(key::CtrlY), "a" + S + "c",
         2, 2},
        {"CtrlYOnTheLastLineMovesUp", "a" + S + "b", keys().ext(scan::Down).key(key::CtrlY), "a", 1, 2},
        {"CtrlYKeepsAColumnThatFits", "abcdef" + S + "uvwxyz", keys().ext(scan::Right, 2).key(key::CtrlY).text("X"),
         "uvXwxyz", 1, 4},
        {"CtrlYOntoAShorterLineGoesBehindItsEnd", "abcdef" + S + "xyz",
         keys().ext(scan::Right, 5).key(key::CtrlY).text("X"), "xyzX", 1, 5},
        {"CtrlYFromAScrolledViewOntoAShortLine", run(100) + S + "abc", keys().ext(scan::End).key(key::CtrlY).text("X"),
         "Xabc", 1, 2},
        {"CtrlYOfTheLastLineInAScrolledWindow", joinLines(numbered(1, 30)),
         keys().ext(scan::Down, 29).key(key::CtrlY).text("X"), joinLines(withoutLast), 19, 2},
        {"DownStopsAtTheLastLineAfterCtrlY", joinLines(numbered(1, 30)),
         keys().ext(scan::Down, 29).ext(scan::Up, 18).key(key::CtrlY, 17).ext(scan::Down, 5).text("X"),
         joinLines(afterDeletes), 2, 2},
    };
}

// Adds the table's cases to the fixture; each case gets a fresh console, recorder and settings.
class EditorKeys : public EditorScreen, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorKeys, ReturnsTextAndShowsCursor) {
    const EditCase& c = GetParam();
    // Has to come first: `position` and `shown` read the screens that this call records.
    EXPECT_EQ(edit(c.description, c.script), c.expected);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%2d,%2d ", c.row, c.column);
    EXPECT_EQ(position(), expected);
    EXPECT_EQ(shown().whereX(), c.column);
    // Text row 1 is window row 3, below the title and the position row. The real cursor is checked
    // as well as the printed numbers, since either could go wrong alone.
    EXPECT_EQ(shown().whereY(), c.row + 2);
}

// Takes the test names from the cases; without the function they would be plain index numbers.
INSTANTIATE_TEST_SUITE_P(DescriptionEditor, EditorKeys, ::testing::ValuesIn(editCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What stands on the screen.

TEST_F(EditorScreen, OpensWithTitleModeFreeCountAndLines) {
    EXPECT_EQ(edit("first" + S + "second", keys()), "first" + S + "second");
    EXPECT_EQ(text(1, 1, 61), "Editing description for FOO.ZIP - Press <ESC> to exit editor.");
    // 1536 less the 12 characters of "first", a separator and "second".
    EXPECT_EQ(freeCount(), "1524");
    EXPECT_EQ(modeIndicator(), "INS");
    EXPECT_EQ(position(), " 1, 1 ");
    EXPECT_EQ(text(1, 3, 78), padded("first"));
    EXPECT_EQ(text(1, 4, 78), padded("second"));
    // Text rows without a line must be blank up to the last of the 19, window row 21.
    for (int row = 5; row <= 21; ++row) EXPECT_EQ(text(1, row, 78), padded("")) << "row " << row;
    EXPECT_EQ(text(1, 2, 72), padded("").substr(0, 72));
    // Walks the 78 by 21 cells in screen columns and window rows, so only the row needs the shift
    // of 2.
    for (int row = 1; row <= 21; ++row) {
        for (int column = 2; column <= 79; ++column) {
            ASSERT_EQ(shown().cell(column, row + 2).attribute, editorAttribute()) << column << "," << row;
        }
    }
    EXPECT_EQ(shown().cursorShape(), CursorShape::Normal);
    EXPECT_EQ(console.cursorShape(), CursorShape::None);  // hidden again on return
}

// The count starts at 1536, one more than the longest description, and so never gets down to 0 at
// the limit of 1535.
TEST_F(EditorScreen, EmptyDescriptionShowsAllRoom) {
    edit("", keys());
    EXPECT_EQ(freeCount(), "1536");
}

TEST_F(EditorScreen, FreeCountFollowsTheText) {
    edit("", keys().text("abc").key(key::Enter));
    EXPECT_EQ(freeCount(), "1531");  // "abc", a separator and the space of the empty half
}

// 1536 - 1535: the smallest count shown, although nothing more can be added.
TEST_F(EditorScreen, FullDescriptionShowsOne) {
    edit(kFull, keys());
    EXPECT_EQ(freeCount(), "   1");
}

TEST_F(EditorScreen, CutLinesPastCapacityStillShowOne) {
    // With the five cut separators the lines add up to 1540, more than 1536, yet the count must
    // stop at 1 and not turn negative.
    edit(kLongRuns, keys());
    EXPECT_EQ(freeCount(), "   1");
    EXPECT_EQ(text(1, 3, 78), run(77) + "\xAF");
}

TEST_F(EditorScreen, InsTogglesIndicatorAndCursorShape) {
    // Typing between the two presses of Ins shows that a character leaves the mode as it was.
    edit("abc", keys().ext(scan::Ins).text("X").ext(scan::Ins).text("Y"));
    ASSERT_EQ(device.screens.size(), 7u);  // one per read: Ins (two), X, Ins (two), Y, Esc
    // After the first Ins: overwrite, a block cursor and three blanks.
    EXPECT_EQ(text(device.screens[2], 75, 1, 3), "   ");
    EXPECT_EQ(device.screens[2].cursorShape(), CursorShape::Block);
    EXPECT_EQ(text(device.screens[3], 75, 1, 3), "   ");  // typing keeps the mode
    // After the second: insert again.
    EXPECT_EQ(modeIndicator(), "INS");
    EXPECT_EQ(shown().cursorShape(), CursorShape::Normal);
}

// Behind the end of a line overwrite has nothing to replace and appends; the indicator and the
// block cursor must not slip back to insert because of it.
TEST_F(EditorScreen, OverwriteAppendKeepsTheModeBlank) {
    EXPECT_EQ(edit("ab", keys().ext(scan::Ins).ext(scan::End).text("cd")), "abcd");
    EXPECT_EQ(modeIndicator(), "   ");
    EXPECT_EQ(shown().cursorShape(), CursorShape::Block);
}

// Typing 78 characters moves the cursor line's view to character 21. The left marker covers that
// character, so the visible text goes on from index 21, while the line below keeps its start and
// its right marker.
TEST_F(EditorScreen, TypedPast78ScrollsOnlyTheCursorLine) {
    edit(S + run(100), keys().text(run(78)));
    EXPECT_EQ(position(), " 1,59 ");
    EXPECT_EQ(text(1, 3, 78), padded("\xAE" + run(78).substr(21)));
    EXPECT_EQ(text(1, 4, 78), run(100).substr(0, 77) + "\xAF");
}

TEST_F(EditorScreen, ScrolledCursorLineShowsBothMarkers) {
    edit(run(100) + S + run(90), keys().ext(scan::Right, 78));
    EXPECT_EQ(position(), " 1,58 ");
    // The view covers characters 21 to 98. Markers take the first and the last column, which
    // leaves 76 cells for indexes 21 to 96.
    EXPECT_EQ(text(1, 3, 78), "\xAE" + run(100).substr(21, 76) + "\xAF");
    EXPECT_EQ(text(1, 4, 78), run(90).substr(0, 77) + "\xAF");
}

// The view starts at character 61, under the marker, and the remaining 39 characters all fit, so
// nothing is marked on the right.
TEST_F(EditorScreen, EndOn100ShowsTheTailWithoutRightMarker) {
    edit(run(100), keys().ext(scan::End));
    EXPECT_EQ(position(), " 1,41 ");
    EXPECT_EQ(text(1, 3, 78), padded("\xAE" + run(100).substr(61)));
}

// 77 characters and the cursor behind them just fill the 78 columns. Further presses of Right must
// neither move the cursor nor scroll.
TEST_F(EditorScreen, A77LineIsNeverScrolledSideways) {
    edit(run(77), keys().ext(scan::Right, 80));
    EXPECT_EQ(position(), " 1,78 ");
    EXPECT_EQ(text(1, 3, 78), padded(run(77)));
}

TEST_F(EditorScreen, TextRowsScrollWithTheCursor) {
    edit(joinLines(numbered(1, 25)), keys().ext(scan::Down, 20));
    EXPECT_EQ(text(1, 3, 3), "L03");
    EXPECT_EQ(text(1, 21, 3), "L21");
}

TEST_F(EditorScreen, DescriptionBytesAreGlyphs) {
    // Bell, backspace and an escape sequence must appear as nine cells and do nothing. The literal
    // is split because "b" and "c" are hex digits and would otherwise be read as part of the
    // escape before them.
    edit("a\x07" "b\x1B[2J\x08" "c", keys());
    EXPECT_EQ(text(1, 3, 9), "a\x07" "b\x1B[2J\x08" "c");
    EXPECT_EQ(device.beeps, 0);
}

// The title ends before the free count in column 70, whatever the name.
TEST_F(EditorScreen, LongNameStaysOnTheTitleRow) {
    const struct {
        std::string name;
        // 24 characters before the name and 30 after it leave 15 for a name that fits exactly.
        // From 16 on, the title is cut to 68 characters and a blank.
        std::string title;  // columns 1 to 69
    } cases[] = {
        {"FIFTEEN_CHAR.ZI", "Editing description for FIFTEEN_CHAR.ZI - Press <ESC> to exit editor."},
        // A title that has to be cut keeps a blank before the count.
        {"SIXTEEN_CHAR.ZIP", "Editing description for SIXTEEN_CHAR.ZIP - Press <ESC> to exit edito "},
        {"VERY-LONG-FILENAME.TAR.GZ", "Editing description for VERY-LONG-FILENAME.TAR.GZ - Press <ESC> to e "},
        {std::string(50, 'N'), "Editing description for " + std::string(44, 'N') + " "},
    };
    for (const auto& c : cases) {
        edit("x", keys(), c.name);
        // The rest of the row is the count in columns 70 to 73, a blank, the mode in 75 to 77 and
        // a last blank. "x" leaves 1535.
        EXPECT_EQ(text(1, 1, 78), c.title + "1535 INS ") << c.name;
        EXPECT_EQ(text(1, 2, 72), padded("").substr(0, 72)) << c.name;
    }
}

// An Enter refused for lack of room beeps, whereas one refused for the number of lines is silent,
// as the next test checks.
TEST_F(EditorScreen, EnterPastCapacityBeeps) {
    edit(kFull, keys().key(key::Enter));
    EXPECT_EQ(device.beeps, 1);
}

TEST_F(EditorScreen, EnterWith100LinesIsSilent) {
    edit(joinLines(std::vector<std::string>(100, "x")), keys().key(key::Enter));
    EXPECT_EQ(device.beeps, 0);
}

TEST_F(EditorScreen, HelpWithoutAFileRepaintsTheEditor) {
    edit("abc", keys().ext(scan::Right).ext(scan::F1).key(' '));  // the key the missing file's note waits for
    EXPECT_EQ(text(1, 1, 61), "Editing description for FOO.ZIP - Press <ESC> to exit editor.");
    EXPECT_EQ(modeIndicator(), "INS");
    EXPECT_EQ(text(1, 2, 78), padded(std::string(72, ' ') + " 1, 2 "));
    EXPECT_EQ(text(1, 3, 78), padded("abc"));
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(text(1, row, 78), padded("")) << "row " << row;
    for (int row = 2; row <= 21; ++row) {
        for (int column = 2; column <= 79; ++column) {
            ASSERT_EQ(shown().cell(column, row + 2).attribute, editorAttribute()) << column << "," << row;
        }
    }
    EXPECT_EQ(shown().cursorShape(), CursorShape::Normal);
}

// Checks the help box while it waits, then that its closing key is not typed into the text and
// that the editor is painted again over the box.
TEST_F(EditorScreen, HelpShowsTopic30AndWaitsForItsKey) {
    // A help file holding topic 30 only: index entry 30 -> record 0.
    test::TempDir dir;
    helpFile = dir.file("BRINDLEW.HLP");
    // An index of 16 entries of 4 bytes each. Bytes 2 and 3 of an entry stay 0, which makes the
    // first one point to record 0.
    std::string bytes(64, '\0');
    // The topic number takes two bytes, low byte first; the second stays 0.
    bytes[0] = 30;
    for (int i = 1; i < 16; ++i) {
        bytes[4 * i] = static_cast<char>(0xFF);  // topic -1: no entry
        bytes[4 * i + 1] = static_cast<char>(0xFF);
    }
    for (const std::string& line : std::vector<std::string>{"Editor help", "<EOH>"}) {
        // Each record is 77 bytes: the topic in front, the text from byte 4 on and zeros behind
        // it. Replacing as many bytes as the line has keeps the size, so the second record starts
        // where it should.
        std::string record(77, '\0');
        record[0] = 30;
        record.replace(4, line.size(), line);
        bytes += record;
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the editor opens it.
    std::ofstream(helpFile, std::ios::binary) << bytes;

    EXPECT_EQ(edit("abc", keys().ext(scan::F1).text("q").text("X")), "Xabc");  // "q" ends the help
    // The reads are the prefix, F1, "q", "X" and Esc. The help box is therefore on the third
    // screen, taken when "q" was read.
    ASSERT_EQ(device.screens.size(), 5u);
    const Console& help = device.screens[2];  // waiting in the help box
    EXPECT_EQ(text(help, 4, 3, 11), "Editor help");
    EXPECT_EQ(text(help, 48, 19, 28), "Press any key to continue...");
    EXPECT_EQ(help.cursorShape(), CursorShape::None);
    EXPECT_EQ(text(1, 3, 78), padded("Xabc"));
    EXPECT_EQ(text(1, 20, 78), padded(""));
}

// ---------------------------------------------------------------------------
// The model under random keys: the cursor never leaves its line or the
// window, the view is only scrolled on lines the display can scroll, and the
// text never outgrows a description.

TEST(DescriptionEditorModel, RandomKeysKeepTheStateSound) {
    // Starts at the limits: empty, full, cut past capacity, more lines than rows, a cut line next
    // to an empty one, and 99 lines, where a single Enter reaches the maximum.
    const std::vector<std::string> starts = {"", kFull, kLongRuns, joinLines(numbered(1, 40)),
                                             run(300) + S + S + run(80) + S + "x", joinLines(std::vector<std::string>(99, "ab"))};
    const std::vector<int> extended = {scan::Home, scan::End, scan::Up,  scan::Down,
                                       scan::Left, scan::Right, scan::Ins, scan::Del};
    // A fixed seed, used without a library distribution, gives the same keys on every run, so the
    // round and step of a failure can be reached again.
    std::mt19937 random(20240601);
    // 60 rounds over six starting texts give each of them ten different key sequences.
    for (int round = 0; round < 60; ++round) {
        DescriptionEditorModel model(starts[static_cast<std::size_t>(round) % starts.size()], "<none>");
        for (int step = 0; step < 1000; ++step) {
            const int pick = static_cast<int>(random() % 100);
            if (pick < 45) {
                // Codes 32 to 254, among them 127 and the separator 0xA7, which the model must not
                // take as text.
                model.press(ordinaryKey(static_cast<int>(32 + random() % 223)));
            } else if (pick < 85) {
                model.press(extendedKey(extended[random() % extended.size()]));
            } else if (pick < 92) {
                model.press(ordinaryKey(key::Backspace));
            } else if (pick < 97) {
                model.press(ordinaryKey(key::Enter));
            } else {
                model.press(ordinaryKey(key::CtrlY));
            }

            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            const int length = static_cast<int>(model.line(model.cursorLine()).size());
            ASSERT_GE(model.lineCount(), 1);
            ASSERT_LE(model.lineCount(), kEditorMaxLines);
            ASSERT_GE(model.row(), 1);
            ASSERT_LE(model.row(), kEditorTextRows);
            ASSERT_GE(model.top(), 1);
            ASSERT_LE(model.cursorLine(), model.lineCount());
            ASSERT_GE(model.column(), 1);
            ASSERT_LE(model.column(), kEditorColumns);
            // The view starts at character 1 or a whole number of scroll steps further on.
            ASSERT_EQ((model.offset() - 1) % kEditorScrollStep, 0);
            // One past the last character is allowed: that is where End goes and where typing
            // appends.
            ASSERT_LE(model.position(), length + 1);
            if (model.offset() > 1) {
                // A line short enough to fit with the cursor behind it must have been scrolled
                // back, for instance after a deletion.
                ASSERT_GE(length, kEditorColumns);
                // Column 1 of a scrolled line holds the left marker, so the cursor may not stand
                // there.
                ASSERT_GE(model.column(), 2);
            }
            const std::string shown = model.displayLine(model.cursorLine());
            ASSERT_LE(shown.size(), 78u);
            // Left out behind the end, where there is no character, and in the last column, where
            // the right marker may cover it.
            if (model.position() <= length && model.column() < kEditorColumns) {
                ASSERT_EQ(shown[static_cast<std::size_t>(model.column() - 1)],
                          model.line(model.cursorLine())[static_cast<std::size_t>(model.position() - 1)]);
            }
            for (int n = 1; n <= kEditorMaxLines; ++n) {
                ASSERT_LE(model.line(n).size(), static_cast<std::size_t>(kEditorMaxLineLength));
                // Lines past the count must be emptied, for instance after Ctrl-Y has moved the
                // following lines up.
                if (n > model.lineCount()) {
                    ASSERT_TRUE(model.line(n).empty());
                }
            }
            const std::string text = model.joined();
            // Checked on the joined text because the lines with all their cut separators may
            // exceed the capacity, as with `kLongRuns`.
            ASSERT_LE(text.size(), static_cast<std::size_t>(kEditorCapacity));
            ASSERT_GE(model.freeCount(), 1);
        }
    }
}

}  // namespace
}  // namespace bw::ui
