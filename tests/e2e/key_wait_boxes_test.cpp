// Boxes that tell something and wait for one key say so on their bottom
// border, as the operator sees them: the real binary in tmux (80 x 25).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

// The note between runs of ═, as tmux shows the CP437 box characters.
const std::string kNote = "\u2550 Press any key \u2550";

// Without the help file the terminal tests install: its absence is told too.
class KeyWaitBoxes : public TerminalTest {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        bbs.writeSettings();
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
    }

    // The screen row that holds `text`, or 0.
    static int rowWith(const std::string& screen, const std::string& text) {
        for (int row = 1; row <= 25; ++row) {
            if (contains(screenRow(screen, row), text)) return row;
        }
        return 0;
    }

    // Waits for the box that shows `text`, and checks that its bottom border
    // (screen row `border`) carries the note; then one key closes it.
    void expectNoteOnBorder(TmuxSession& tmux, const std::string& text, int border) {
        ASSERT_TRUE(tmux.waitFor(text)) << tmux.capture();
        const std::string screen = tmux.capture();
        EXPECT_TRUE(contains(screenRow(screen, border), "\u255A" + std::string("\u2550"))) << screen;
        EXPECT_TRUE(contains(screenRow(screen, border), kNote + "\u2550")) << screen;
        EXPECT_TRUE(contains(screenRow(screen, border), "\u2550\u255D")) << screen;
        EXPECT_EQ(rowWith(screen, "Press any key"), border) << "said once, on the border\n" << screen;
        tmux.sendKeys({"x"});
        ASSERT_TRUE(waitUntilGone(tmux, text)) << tmux.capture();
    }

    testbbs::AreaSpec utilities;
};

TEST_F(KeyWaitBoxes, TheMissingHelpTheCurrentAreaAndACutListSaySoAndQuestionsDoNot) {
    // No help file is installed. More entries than the table holds.
    std::vector<std::string> lines;
    for (int n = 1; n <= 2100; ++n) lines.push_back("F" + std::to_string(10000 + n) + ".ZIP     Entry");
    bbs.writeList(utilities, lines);
    bbs.writeAreaFile(utilities, "F10001.ZIP", "zip");

    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("Saving is off for this visit")) << tmux.capture();
    expectNoteOnBorder(tmux, "Only the first 2048 entries", rowWith(tmux.capture(), "Saving is off for this visit") + 1);
    ASSERT_TRUE(waitForRow(tmux, 3, "F10001.ZIP")) << tmux.capture();

    tmux.sendKeys({"F1"});
    // The help box spans screen rows 4 to 22, whatever it holds.
    expectNoteOnBorder(tmux, "the help file BRINDLEW.HLP is missing.", 22);

    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor("Copy F10001.ZIP to")) << tmux.capture();
    tmux.sendKeys({"Enter"});  // the chooser opens on this area
    ASSERT_TRUE(tmux.waitFor("You can't copy to the current file-area!")) << tmux.capture();
    expectNoteOnBorder(tmux, "You can't copy", rowWith(tmux.capture(), "You can't copy") + 1);

    // A question keeps its plain border.
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove F10001.ZIP")) << tmux.capture();
    const std::string question = tmux.capture();
    EXPECT_FALSE(contains(question, "Press any key")) << question;
    tmux.sendKeys({"n"});
    ASSERT_TRUE(waitUntilGone(tmux, "Remove F10001.ZIP")) << tmux.capture();

    leaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
