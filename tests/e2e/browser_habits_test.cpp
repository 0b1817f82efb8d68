// The file-manager keys of the area browser (Ins, +, -, *, /) as the operator
// uses them: the real binary in tmux (80 x 25) on a test BBS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/text_lines.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

const std::string kTick = "\u221A";

class BrowserHabits : public UtilitiesTerminalTest {
protected:
    // Opens the area in the browser; its first entry stands on screen row 3.
    void open(TmuxSession& tmux, const std::string& firstRow) {
        ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(waitForRow(tmux, 3, firstRow)) << tmux.capture();
    }

    // The screen rows 3 .. 3 + count - 1 that show a tick before the name.
    static std::vector<int> tickedRows(const std::string& screen, int count) {
        std::vector<int> rows;
        for (int row = 3; row < 3 + count; ++row) {
            if (contains(screenRow(screen, row), kTick)) rows.push_back(row);
        }
        return rows;
    }

    // Whether a box's corner stands anywhere in the working window (rows 3 to 23).
    static bool boxInWindow(const std::string& screen) {
        for (int row = 3; row <= 23; ++row) {
            if (contains(screenRow(screen, row), "\u2554")) return true;
        }
        return false;
    }
};

// Rows: 3 comment, 4 FOO.ZIP, 5 bar.zip, 6 ABCD.TXT, 7 AXC.ARJ, 8 NOTE.ZIPX.
const std::vector<std::string> kTagList = {
    " ---- Archives of *.ZIP and more ----",
    "FOO.ZIP       Foo",
    "bar.zip       Bar",
    "ABCD.TXT      Letters",
    "AXC.ARJ       Axc",
    "NOTE.ZIPX     Not a zip",
};

TEST_F(BrowserHabits, PlusAndMinusTagByWildcardWithoutRegardToCaseAndNeverAComment) {
    bbs.writeList(area, kTagList);
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "---- Archives");

    const struct {
        std::string key;  // typed as text: tmux could take "-" for an option
        std::string pattern;
        std::vector<int> ticked;  // after this step
        std::string told;         // in the status row: how many matched
    } steps[] = {
        {"+", "*.zip", {4, 5}, "2 files tagged"},
        {"+", "A?C*", {4, 5, 6, 7}, "2 files tagged"},
        {"-", "*.ZIP", {6, 7}, "2 files untagged"},
        {"+", "*", {4, 5, 6, 7, 8}, "5 files tagged"},  // every file; the comment stays untagged
        {"-", "ABCD.TXT", {4, 5, 7, 8}, "1 file untagged"},  // no wildcard: that one name
    };
    for (const auto& step : steps) {
        tmux.sendLiteral(step.key);
        ASSERT_TRUE(tmux.waitFor("files matching:")) << tmux.capture();
        tmux.sendLiteral(step.pattern);
        ASSERT_TRUE(tmux.waitFor("matching: " + step.pattern)) << tmux.capture();
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(waitForRow(tmux, 25, step.told + "  ")) << step.pattern << "\n" << tmux.capture();
        EXPECT_FALSE(contains(tmux.capture(), "files matching:")) << tmux.capture();
        EXPECT_EQ(tickedRows(tmux.capture(), 6), step.ticked) << step.pattern << "\n" << tmux.capture();
    }

    // Esc in the popup tags nothing.
    tmux.sendLiteral("+");
    ASSERT_TRUE(tmux.waitFor("Tag files matching:")) << tmux.capture();
    tmux.sendLiteral("ABCD*");
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "files matching:")) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{4, 5, 7, 8})) << tmux.capture();

    // A pattern that matches nothing is told in the status row, with no box
    // to dismiss, and changes nothing.
    tmux.sendLiteral("+");
    ASSERT_TRUE(tmux.waitFor("Tag files matching:")) << tmux.capture();
    tmux.sendLiteral("*.LZH");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 25, "No file name in this list matches *.LZH.")) << tmux.capture();
    EXPECT_FALSE(boxInWindow(tmux.capture())) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{4, 5, 7, 8})) << tmux.capture();
    // The next key is the browser's, and the line goes with it.
    tmux.sendKeys({"Down"});
    ASSERT_TRUE(waitUntilGone(tmux, "No file name")) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{4, 5, 7, 8})) << tmux.capture();
}

TEST_F(BrowserHabits, StarInvertsTheTagsOfNamedEntriesAndInsTagsAndMovesDown) {
    bbs.writeList(area, kTagList);
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "---- Archives");

    // Ins on FOO.ZIP tags it and moves to bar.zip; Ins again tags that one.
    tmux.sendKeys({"Down", "IC"});
    ASSERT_TRUE(waitForRow(tmux, 4, kTick + "FOO.ZIP")) << tmux.capture();
    tmux.sendKeys({"IC"});
    ASSERT_TRUE(waitForRow(tmux, 5, kTick + "bar.zip")) << tmux.capture();
    // The bar stands on ABCD.TXT now: Ins toggles there, and back with Up, Ins.
    tmux.sendKeys({"Up", "IC"});
    ASSERT_TRUE(waitUntilGone(tmux, kTick + "bar.zip")) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{4})) << tmux.capture();

    tmux.sendLiteral("*");
    ASSERT_TRUE(waitForRow(tmux, 8, kTick + "NOTE.ZIPX")) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{5, 6, 7, 8})) << tmux.capture();
    tmux.sendLiteral("*");
    ASSERT_TRUE(waitUntilGone(tmux, kTick + "NOTE.ZIPX")) << tmux.capture();
    EXPECT_EQ(tickedRows(tmux.capture(), 6), (std::vector<int>{4})) << tmux.capture();
}

// 40 entries: F01.ZIP .. F40.ZIP, with README.TXT at 15 and RELEASE.TXT at 33.
std::vector<std::string> longList() {
    std::vector<std::string> lines;
    for (int n = 1; n <= 40; ++n) {
        std::string name = n == 15 ? "README.TXT" : n == 33 ? "RELEASE.TXT" : "F" + std::to_string(100 + n).substr(1) + ".ZIP";
        name.resize(14, ' ');
        lines.push_back(name + "Entry " + std::to_string(n));
    }
    return lines;
}

// The entry under the bar, read from the bar's own colours is brittle; the
// rows around it are not: the bar's entry is the one the test brings into view.
TEST_F(BrowserHabits, SlashFindsTheNextNameByPrefixOrWildcardWrapsAndRepeatsWithEnter) {
    bbs.writeList(area, longList());
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "F01.ZIP");

    // "re" is a prefix: README.TXT, within the first window.
    tmux.sendLiteral("/");
    ASSERT_TRUE(tmux.waitFor("Find file name:")) << tmux.capture();
    tmux.sendLiteral("re");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitUntilGone(tmux, "Find file name:")) << tmux.capture();
    // Space tags the entry under the bar, which shows where the bar is.
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor(kTick + "README.TXT")) << tmux.capture();

    // / proposes "re" again; Enter repeats: RELEASE.TXT, out of the first
    // window, so the list scrolls to it.
    tmux.sendLiteral("/");
    ASSERT_TRUE(tmux.waitFor("Find file name: re")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("RELEASE.TXT")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor(kTick + "RELEASE.TXT")) << tmux.capture();

    // Again: past the end it wraps to README.TXT (the bar moved down one by Space).
    tmux.sendLiteral("/");
    ASSERT_TRUE(tmux.waitFor("Find file name: re")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitUntilGone(tmux, "Find file name:")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(waitUntilGone(tmux, kTick + "README.TXT")) << tmux.capture();

    // A wildcard matches the whole name, and the first key typed replaces the proposal.
    tmux.sendLiteral("/");
    ASSERT_TRUE(tmux.waitFor("Find file name: re")) << tmux.capture();
    tmux.sendLiteral("*.txt");
    ASSERT_TRUE(tmux.waitFor("Find file name: *.txt ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitUntilGone(tmux, "Find file name:")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(waitUntilGone(tmux, kTick + "RELEASE.TXT")) << tmux.capture();

    // Nothing matches: told in the status row, and the bar stays where it
    // was; the next key (Space) is the browser's and tags the entry there.
    tmux.sendLiteral("/");
    ASSERT_TRUE(tmux.waitFor("Find file name:")) << tmux.capture();
    tmux.sendLiteral("X*");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 25, "No file name in this list matches X*.")) << tmux.capture();
    EXPECT_FALSE(boxInWindow(tmux.capture())) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor(kTick + "F34.ZIP")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "No file name")) << tmux.capture();
}

}  // namespace
}  // namespace bw::test
