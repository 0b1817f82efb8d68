// The interactive manager as the operator meets it: the real binary in a real
// terminal (tmux, 80 x 25) on a test BBS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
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

using bw::testbbs::localNoon;

class InteractiveRun : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
    }

    // Thirty areas; area 2 holds a small list with files on disk.
    void writeBbs() {
        std::vector<AreaSpec> areas;
        for (int i = 1; i <= 30; ++i) {
            AreaSpec area;
            area.name = "Area " + std::to_string(i);
            area.number = static_cast<std::int16_t>(100 + i);
            area.downloadPath = "C:\\FILES\\A" + std::to_string(i) + "\\";
            areas.push_back(area);
        }
        bbs.writeAreas(areas);
        const AreaSpec& two = areas[1];
        bbs.writeList(two, {"ALPHA.ZIP   First file", "BETA.ZIP    Second file", " >with a second line",
                            " ---- Comment ----", "GAMMA.ZIP", "MISSING.ZIP Not on disk"});
        bbs.writeAreaFile(two, "ALPHA.ZIP", std::string(1234, 'a'), localNoon(1999, 12, 31));
        bbs.writeAreaFile(two, "BETA.ZIP", std::string(5, 'b'), localNoon(2000, 1, 1));
        bbs.writeAreaFile(two, "GAMMA.ZIP", std::string(10, 'g'), localNoon(2003, 5, 17));
    }


};

TEST_F(InteractiveRun, SelectorBrowserHelpAndQuit) {
    writeBbs();
    TmuxSession tmux(command(), bbs.runDirectory());

    ASSERT_TRUE(tmux.waitFor("   101 - Area 1")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 1), "   Brindlewicket version 0.25\u00DF")) << screen;
    EXPECT_EQ(screenRow(screen, 2), "\u2554" + [] {
        std::string s;
        for (int i = 0; i < 78; ++i) s += "\u2550";
        return s;
    }() + "\u2557");
    EXPECT_TRUE(contains(screenRow(screen, 3), "\u2551   101 - Area 1")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 23), "\u2551   121 - Area 21")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 25), "F1 = Help")) << screen;

    // A page on: positions 10 to 30, then back home.
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitFor("\u2551   110 - Area 10")) << tmux.capture();
    screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 23), "130 - Area 30")) << screen;
    tmux.sendKeys({"Home"});
    ASSERT_TRUE(tmux.waitFor("\u2551   101 - Area 1 ")) << tmux.capture();

    // The bar in the bar colours (bright yellow on cyan) across the window's
    // width; the frame after it and the next rows in the default ones (bright
    // cyan on blue). capture -e writes only where the colours change.
    tmux.sendKeys({"Down"});
    std::string coloured;
    for (int attempt = 0; attempt < 1200; ++attempt) {
        coloured = tmux.capture(true);
        if (contains(screenRow(coloured, 4), "46m")) break;
        usleep(50000);
    }
    const std::string barRow = screenRow(coloured, 4);
    const std::size_t text = barRow.find("   102 - Area 2");
    ASSERT_NE(text, std::string::npos) << barRow;
    EXPECT_TRUE(contains(barRow.substr(0, text), "46m")) << barRow;
    EXPECT_TRUE(contains(barRow.substr(0, text), "93m")) << barRow;
    const std::size_t barEnd = barRow.find("\x1b[", text);
    ASSERT_NE(barEnd, std::string::npos) << barRow;
    EXPECT_EQ(barEnd - text, 78u) << "the bar spans the window";
    EXPECT_TRUE(contains(barRow.substr(barEnd), "44m")) << barRow;
    EXPECT_FALSE(contains(screenRow(coloured, 5), "46m")) << screenRow(coloured, 5);

    // F1: the selector's help, then back to the list.
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor("Press any key to continue...")) << tmux.capture();
    EXPECT_TRUE(contains(tmux.capture(), "Area selector"));
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("   103 - Area 3")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "Press any key to continue..."));

    // Enter opens area 2.
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 102 - Area 2 ]")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("MISSING.ZIP")) << tmux.capture();
    screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 2), "\u2554[ 102 - Area 2 ]\u2550")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "\u2551 ALPHA.ZIP       1234 31-12-99 First file")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), "\u2551 BETA.ZIP           5  1- 1- 0 Second file" + std::string(34, ' ') +
                                             "\u00BB")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 5), "\u2551 ---- Comment ----")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 6), "\u2551 GAMMA.ZIP         10 17- 5- 3 <No description available>")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 7), "\u2551 MISSING.ZIP     *Off-Line*    Not on disk")) << screen;
    EXPECT_FALSE(contains(screen, "Reading line #")) << "the list is drawn over the progress box";

    // Down, tag BETA.ZIP (the bar moves on to the comment), then End.
    tmux.sendKeys({"Down", "Space"});
    ASSERT_TRUE(tmux.waitFor("\u2551\u221ABETA.ZIP")) << tmux.capture();
    tmux.sendKeys({"End", "t"});
    ASSERT_TRUE(tmux.waitFor("\u2551\u221AMISSING.ZIP")) << tmux.capture();

    // Leaving returns to the selector on the same area, on the page it was
    // chosen from.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("\u2551   102 - Area 2")) << tmux.capture();
    screen = tmux.capture();
    EXPECT_FALSE(contains(screen, "[ 102")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "101 - Area 1")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), "102 - Area 2")) << screen;

    // The quit question: declined, then accepted with Enter.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("\u2551 Quit Brindlewicket [Y/n] \u2551")) << tmux.capture();
    tmux.sendKeys({"n"});
    ASSERT_TRUE(tmux.waitFor("   111 - Area 11")) << tmux.capture();
    for (int attempt = 0; attempt < 1200 && contains(tmux.capture(), "Quit Brindlewicket"); ++attempt) usleep(50000);
    EXPECT_FALSE(contains(tmux.capture(), "Quit Brindlewicket"));
    tmux.sendKeys({"q"});
    ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket [Y/n]")) << tmux.capture();
    tmux.sendKeys({"Enter"});

    EXPECT_EQ(tmux.waitForExit(), 0);
    // The closing screen stays in the terminal.
    screen = tmux.capture();
    EXPECT_TRUE(contains(screen, "Brindlewicket version 0.25\u00DF")) << screen;
    EXPECT_FALSE(contains(screen, "Quit Brindlewicket")) << screen;
    EXPECT_FALSE(contains(screen, "Area 1")) << screen;
}

// The shell around the program notes the terminal's settings before and after
// it and prints a mark where the program left the cursor.
TEST_F(InteractiveRun, ClosingScreenLeavesTheCursorOnRow22AndTheTerminalAsFound) {
    writeBbs();
    const std::string before = bbs.runDirectory() + "/stty-before";
    const std::string after = bbs.runDirectory() + "/stty-after";
    TmuxSession tmux("stty -g > " + shellQuote(before) + "; " + command() + "; code=$?; stty -g > " +
                         shellQuote(after) + "; printf '@@'; exit $code",
                     bbs.runDirectory());

    ASSERT_TRUE(tmux.waitFor("   101 - Area 1")) << tmux.capture();
    ASSERT_NO_FATAL_FAILURE(quitProgram(tmux));

    const std::string screen = tmux.capture();
    // Help topic 91 in its box, from column 3 of row 3, and the cursor at column 1 of row 22.
    EXPECT_TRUE(contains(screenRow(screen, 3), "  \u2554\u2550")) << screen;
    EXPECT_TRUE(contains(screen, "Brindlewicket version 0.25\u00DF")) << screen;
    EXPECT_EQ(screenRow(screen, 22).rfind("@@", 0), 0u) << screen;
    std::string settingsBefore, settingsAfter;
    std::ifstream(before) >> settingsBefore;
    std::ifstream(after) >> settingsAfter;
    EXPECT_FALSE(settingsBefore.empty());
    EXPECT_EQ(settingsAfter, settingsBefore) << "the terminal's settings are put back";
}

TEST_F(InteractiveRun, MissingAreaFileShowsThreeLinesAndExitsWithOne) {
    // Settings and CONFIG.DAT, but no SYSFILE.DAT.
    testbbs::writeConfigDat(bbs.host("C:\\LORA\\CONFIG.DAT"));
    TmuxSession tmux(command(), bbs.runDirectory());

    EXPECT_EQ(tmux.waitForExit(), 1);
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 3), "\u2551Unable to find the file-area description of LoraBBS!")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), "\u2551Please run Lora Setup, and re-configure your BBS.")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 5), "\u2551Exiting with error-level 1...")) << screen;
}

}  // namespace
}  // namespace bw::test
