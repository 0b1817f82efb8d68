// What the operator is told and what a reflex cannot lose: the leave question,
// the placeholder, saving, the status row and the bottom border, with the
// real binary in tmux (80 x 25) and the lists on disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;

// Each test drives the real program through tmux key by key, waits for the screen to show one
// step's effect before sending the next key, and compares the files on disk with what was there
// before. Screen rows count from 1: row 2 carries an open area's header, row 3 its first entry,
// row 24 the bottom border and row 25 the status.
class OperatorAnswers : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        utilities = {"Utilities", 12, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
        // No list is written for this area, so it starts without a FILES.BBS.
        empty = {"Empty", 13, "C:\\FILES\\EMPTY\\", "", 0, 0, 0};
        bbs.writeAreas({utilities, empty});
    }

    // The name is appended with no separator, so the area's download path has to end in a
    // backslash, as both areas' paths do.
    std::string hostOf(const AreaSpec& area, const std::string& name) const {
        return bbs.host(area.downloadPath) + name;
    }
    std::string read(const AreaSpec& area, const std::string& name) const {
        const std::string path = hostOf(area, name);
        return std::filesystem::exists(path) ? testbbs::readFile(path) : "<none>";
    }

    // The three sizes differ so that a byte total shows which files were counted: A and B give
    // 1000 + 2345 = 3345.
    void writeUtilities() {
        bbs.writeList(utilities, {"A.ZIP         Alpha", "B.ZIP         Beta", "C.ZIP         Gamma"});
        bbs.writeAreaFile(utilities, "A.ZIP", std::string(1000, 'a'));
        bbs.writeAreaFile(utilities, "B.ZIP", std::string(2345, 'b'));
        bbs.writeAreaFile(utilities, "C.ZIP", std::string(3, 'c'));
    }
    // Only Enter is sent, so the selector must already stand on the wanted area; seeing its row on
    // the screen does not prove that. A failed ASSERT in here leaves this helper alone, not the
    // test that called it.
    void open(TmuxSession& tmux, const std::string& selectorRow, const std::string& header) {
        ASSERT_TRUE(tmux.waitFor(selectorRow)) << tmux.capture();
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitFor(header)) << tmux.capture();
    }

    AreaSpec utilities, empty;
};

TEST_F(OperatorAnswers, EscAtTheLeaveQuestionReturnsToTheListWithTheEditKept) {
    writeUtilities();
    const std::string original = read(utilities, "FILES.BBS");
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "    12 - Utilities", "[ 12 - Utilities ]");
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove A.ZIP")) << tmux.capture();
    tmux.sendKeys({"y"});
    // B.ZIP moving up to the first entry's row shows that the removal has been carried out before
    // Escape is sent.
    ASSERT_TRUE(waitForRow(tmux, 3, "B.ZIP")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Save modified FILES.BBS? [Y/n]")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "Save modified FILES.BBS?")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 2), "[ 12 - Utilities ]")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "B.ZIP")) << screen;
    EXPECT_FALSE(contains(screen, "A.ZIP")) << "the removal is still there\n" << screen;
    // Declining to answer must not write either: the removal exists only on the screen so far.
    EXPECT_EQ(read(utilities, "FILES.BBS"), original);

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Save modified FILES.BBS? [Y/n]")) << tmux.capture();
    // Enter takes the capital Y of [Y/n], so this time the list is saved, and the list it replaces
    // becomes FILES.BAK.
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
    EXPECT_EQ(read(utilities, "FILES.BBS"), crlf({"B.ZIP         Beta", "C.ZIP         Gamma"}));
    EXPECT_EQ(read(utilities, "FILES.BAK"), original);
}

TEST_F(OperatorAnswers, AnEmptyAreaIsLeftWithoutAQuestionAndItsPlaceholderIsNeverWritten) {
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    13 - Empty")) << tmux.capture();
    // The selector starts on the first area, 12, so one step down reaches 13.
    tmux.sendKeys({"Down"});
    open(tmux, "    13 - Empty", "[ 13 - Empty ]");
    ASSERT_TRUE(waitForRow(tmux, 3, "DUMMY.TXT")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    // The selector is waited for first, so a question that held up the leaving would already have
    // failed the test.
    EXPECT_FALSE(contains(tmux.capture(), "Save modified")) << tmux.capture();
    EXPECT_EQ(read(empty, "FILES.BBS"), "<none>");

    // A file that O adds is saved alone, without the placeholder's line.
    bbs.writeAreaFile(empty, "NEW.ZIP", "new");
    tmux.sendKeys({"Enter"});  // the selector stands on the area just left
    ASSERT_TRUE(tmux.waitFor("[ 13 - Empty ]")) << tmux.capture();
    tmux.sendKeys({"o"});
    ASSERT_TRUE(tmux.waitFor("NEW.ZIP")) << tmux.capture();
    tmux.sendKeys({"F2"});
    // One entry, not two: the placeholder is not counted.
    ASSERT_TRUE(tmux.waitFor("FILES.BBS saved: 1 entry")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
    EXPECT_EQ(read(empty, "FILES.BBS"), crlf({"NEW.ZIP       <No description available>"}));
}

TEST_F(OperatorAnswers, F2SaysWhatItDidAndWritesNothingWhenNothingChanged) {
    writeUtilities();
    // A recognisable backup shows whether F2 wrote: a save would replace it with the previous
    // list, as the end of this test expects.
    bbs.writeAreaFile(utilities, "FILES.BAK", "THE ONE GOOD BACKUP\r\n");
    const std::string original = read(utilities, "FILES.BBS");
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "    12 - Utilities", "[ 12 - Utilities ]");
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(waitForRow(tmux, 25, "FILES.BBS unchanged since it was read or saved")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 25), "F1 = Help")) << tmux.capture();
    EXPECT_EQ(read(utilities, "FILES.BAK"), "THE ONE GOOD BACKUP\r\n");

    // S then Esc sorts nothing and changes nothing.
    tmux.sendKeys({"s"});
    ASSERT_TRUE(tmux.waitFor("F - Filename")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "F - Filename")) << tmux.capture();
    // The status went with the next key.
    EXPECT_FALSE(contains(tmux.capture(), "unchanged since")) << tmux.capture();

    // This sort puts C.ZIP first, so the list now differs from the one on disk and F2 has
    // something to save.
    tmux.sendKeys({"s", "C-f"});
    ASSERT_TRUE(waitForRow(tmux, 3, "C.ZIP")) << tmux.capture();
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(waitForRow(tmux, 25, "FILES.BBS saved: 3 entries")) << tmux.capture();
    EXPECT_EQ(read(utilities, "FILES.BAK"), original);
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
}

TEST_F(OperatorAnswers, TheBottomBorderShowsThePositionAndWhatIsTagged) {
    writeUtilities();
    TmuxSession tmux(command(), bbs.runDirectory());
    open(tmux, "    12 - Utilities", "[ 12 - Utilities ]");
    ASSERT_TRUE(waitForRow(tmux, 24, " 1/3 \u2550\u2550\u255D")) << tmux.capture();
    // Space tags the entry and moves on, so two of them tag A.ZIP and B.ZIP and leave the bar on
    // the third entry, 3/3.
    tmux.sendKeys({"Space", "Space"});
    ASSERT_TRUE(waitForRow(tmux, 24, " 2 tagged: 3,345 bytes \u2550 3/3 \u2550\u2550\u255D")) << tmux.capture();
    const std::string border = screenRow(tmux.capture(), 24);
    EXPECT_TRUE(border.starts_with("\u255A\u2550\u2550")) << border;
    // Untagging clears the total from the border but leaves the position at 3/3.
    tmux.sendKeys({"C-t"});
    ASSERT_TRUE(waitForRow(tmux, 25, "2 files untagged")) << tmux.capture();
    EXPECT_FALSE(contains(screenRow(tmux.capture(), 24), "tagged")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 24), " 3/3 ")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    // The selector's border is its own again.
    EXPECT_FALSE(contains(screenRow(tmux.capture(), 24), "/")) << tmux.capture();
    quitProgram(tmux);
}

}  // namespace
}  // namespace bw::test
