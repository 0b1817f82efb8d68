// The destination chooser of C, M, Alt-C and Alt-M says what it chooses for,
// over the frame where the main selector shows nothing: the real binary in
// tmux (80 x 25) on a test BBS with two areas.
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

class DestinationPurpose : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        utilities = utilitiesArea();
        games.name = "Games";
        games.number = 14;
        games.downloadPath = "C:\\FILES\\GAMES\\";
        bbs.writeAreas({utilities, games});
        bbs.writeList(utilities, {"FOO.ZIP       Foo", "BAR.ZIP       Bar", "BAZ.ZIP       Baz"});
        bbs.writeList(games, {});
        for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"}) bbs.writeAreaFile(utilities, name, "data");
    }

    testbbs::AreaSpec utilities, games;
};

TEST_F(DestinationPurpose, TheChooserNamesTheCommandAndWhatItTakes) {
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    // The main selector's top line is the frame alone.
    const std::string mainTop = screenRow(tmux.capture(), 2);
    EXPECT_FALSE(contains(mainTop, "[")) << mainTop;
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 3, "FOO.ZIP")) << tmux.capture();

    const struct {
        std::vector<std::string> keys;
        std::string header;
    } cases[] = {
        {{"c"}, "\u2554[ Copy FOO.ZIP to ]\u2550"},
        {{"m"}, "\u2554[ Move FOO.ZIP to ]\u2550"},
        {{"Space", "M-c"}, "\u2554[ Copy 1 tagged file to ]\u2550"},
        {{"Space", "M-m"}, "\u2554[ Move 2 tagged files to ]\u2550"},
    };
    for (const auto& c : cases) {
        tmux.sendKeys(c.keys);
        ASSERT_TRUE(tmux.waitFor("    14 - Games")) << tmux.capture();
        EXPECT_TRUE(contains(screenRow(tmux.capture(), 2), c.header)) << tmux.capture();
        // Esc gives the choice up: the browser's own header is back, the files stay.
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
        EXPECT_FALSE(contains(tmux.capture(), " to ]")) << tmux.capture();
    }
    EXPECT_TRUE(contains(tmux.capture(), "FOO.ZIP")) << tmux.capture();
    EXPECT_TRUE(contains(tmux.capture(), "BAR.ZIP")) << tmux.capture();
}

}  // namespace
}  // namespace bw::test
