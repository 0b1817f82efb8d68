/*
 * Covers the popup helpers from building a box's lines, through drawing them at window positions,
 * to the questions and messages that wait for a key. Keys come from a script attached to the
 * console, and what is left in the script afterwards shows how much was read. An extended key
 * takes two codes there, the prefix and then the scan code, and has to be read as one key.
 */
#include "ui/screen/popup.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/scripted_keys.h"

namespace bw::ui {
namespace {

using platform::ColorPair;
using platform::kExtendedPrefix;
namespace key = platform::key;
namespace scan = platform::scan;
using platform::Console;

using bw::test::ScriptedKeys;

TEST(Popup, BoxLinesPadEveryTextToTheWidest) {
    const auto lines = boxLines({"Delete it?", "x"});
    // Two texts plus the top and bottom borders. The widest text has 10 characters and gets a
    // blank on each side, hence 12 bars in the borders.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\xC9" + std::string(12, '\xCD') + "\xBB");
    EXPECT_EQ(lines[1], "\xBA Delete it? \xBA");
    EXPECT_EQ(lines[2], "\xBA x          \xBA");
    EXPECT_EQ(lines[3], "\xC8" + std::string(12, '\xCD') + "\xBC");
}

TEST(Popup, DrawPopupWritesTheLinesInItsColoursAtWindowPositions) {
    Console console;
    console.setWindow(2, 3, 79, 23);
    // Window column 70 and row 19 are screen column 71 and row 21, as the window starts at 2, 3.
    // The box is 10 wide and would reach column 80, one past the window's edge, so its right
    // border is lost. Its three rows end exactly on the window's last row, 23.
    drawPopup(console, 70, 19, boxLines({"abcdef"}), ColorPair{14, 1});
    EXPECT_EQ(console.rowText(21, 71, 80), "\xC9" + std::string(8, '\xCD') + " ");  // cut at the window's edge
    EXPECT_EQ(console.rowText(22, 71, 79), "\xBA abcdef ");
    EXPECT_EQ(console.rowText(23, 71, 79), "\xC8" + std::string(8, '\xCD'));
    EXPECT_EQ(console.cell(71, 21).attribute, 0x1E);
    EXPECT_EQ(console.rowText(20, 71, 79), std::string(9, ' '));  // nothing scrolled

    // Lines that fall below the window are left out, not written elsewhere.
    Console other;
    other.setWindow(2, 3, 79, 23);
    // Window row 20 is screen row 22, so the bottom border would fall on row 24 and is dropped,
    // while the two rows above it are still drawn.
    drawPopup(other, 10, 20, boxLines({"abc"}), ColorPair{14, 1});
    EXPECT_EQ(other.rowText(22, 11, 19), "\xC9" + std::string(5, '\xCD') + "\xBB  ");
    EXPECT_EQ(other.rowText(23, 11, 19), "\xBA abc \xBA  ");
    EXPECT_EQ(other.rowText(21, 11, 19), std::string(9, ' '));
}

TEST(Popup, AskYesNo) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        YesNoDefault defaultAnswer;
        bool answer;
    };
    // The default decides only what Enter means. Either case of y is a yes and the other keys
    // tried here are a no, even where the default is yes. The pairs with the extended prefix check
    // that a scan code equal to Enter or 'Y' is not mistaken for the ordinary key.
    const Case cases[] = {
        {"Enter, default yes", {key::Enter}, YesNoDefault::Yes, true},
        {"y, default yes", {'y'}, YesNoDefault::Yes, true},
        {"Y, default yes", {'Y'}, YesNoDefault::Yes, true},
        {"n, default yes", {'n'}, YesNoDefault::Yes, false},
        {"Esc, default yes", {key::Esc}, YesNoDefault::Yes, false},
        {"F1, default yes", {kExtendedPrefix, scan::F1}, YesNoDefault::Yes, false},
        {"a scan code of Enter's number is no Enter", {kExtendedPrefix, key::Enter}, YesNoDefault::Yes, false},
        {"Enter, default no", {key::Enter}, YesNoDefault::No, false},
        {"y, default no", {'y'}, YesNoDefault::No, true},
        {"Y, default no", {'Y'}, YesNoDefault::No, true},
        {"n, default no", {'n'}, YesNoDefault::No, false},
        {"Down, default no", {kExtendedPrefix, scan::Down}, YesNoDefault::No, false},
        {"scan code of Y is no Y", {kExtendedPrefix, 'Y'}, YesNoDefault::No, false},
    };
    for (const Case& c : cases) {
        ScriptedKeys keys(c.keys);
        Console console;
        console.attach(&keys);
        EXPECT_EQ(askYesNo(console, c.defaultAnswer), c.answer) << c.what;
        // An unread second code of an extended key would be taken as the answer to whatever asks
        // next.
        EXPECT_TRUE(keys.empty()) << c.what << ": a key was left waiting";
    }
}

TEST(Popup, AskYesNoReadsOneKeyOnly) {
    ScriptedKeys keys({'x', 'y'});
    Console console;
    console.attach(&keys);
    // A key that is no answer, such as 'x', is not skipped but counts as no, and the 'y' behind it
    // stays in the script.
    EXPECT_FALSE(askYesNo(console, YesNoDefault::No));
    EXPECT_FALSE(keys.empty());
}

TEST(Popup, TheNoteStandsCentredInTheBottomBorderWhereItFits) {
    const std::string h(1, '\xCD');
    // The note is 15 characters long with its blanks. Width 17 leaves one bar on each side, width
    // 20 leaves five, split 2 and 3, and width 16 leaves only one, so the border stays plain.
    const struct {
        int innerWidth;
        std::string bottom;
    } cases[] = {
        {17, "\xC8" + h + " Press any key " + h + "\xBC"},
        {20, "\xC8" + h + h + " Press any key " + h + h + h + "\xBC"},  // the odd ═ goes to the right
        {16, boxBottom(16)},  // no ═ would be left on one side
        {3, boxBottom(3)},
    };
    for (const auto& c : cases) EXPECT_EQ(boxBottomWithNote(c.innerWidth, kAnyKeyNote), c.bottom) << c.innerWidth;
}

TEST(Popup, ShowMessageCentresTheBoxAndWaitsForAWholeKey) {
    ScriptedKeys keys({kExtendedPrefix, scan::Up, 'z'});
    Console console;
    console.attach(&keys);
    console.setWindow(2, 3, 79, 23);  // 78 x 21
    showMessage(console, {"Nothing to do."}, ColorPair{15, 4});
    // The text is widened to the note's width: the box is 19 wide and 3
    // high, window columns 30 to 48, rows 10 to 12, and its bottom border
    // says that it waits for a key.
    EXPECT_EQ(console.rowText(13, 31, 49), "\xBA Nothing to do.  \xBA");
    EXPECT_EQ(console.rowText(12, 31, 31), "\xC9");
    EXPECT_EQ(console.rowText(14, 31, 49), "\xC8\xCD Press any key \xCD\xBC");
    EXPECT_EQ(console.cell(31, 12).attribute, 0x4F);
    EXPECT_EQ(keys.presents, 2);
    // This has to be an ASSERT because the next line reads a key from the script, which must not
    // be empty then.
    ASSERT_FALSE(keys.empty());  // the extended key was read whole, nothing more
    EXPECT_EQ(keys.readKey(), 'z');
}

}  // namespace
}  // namespace bw::platform
