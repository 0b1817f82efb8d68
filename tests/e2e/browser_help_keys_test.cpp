// F1 in the area browser names the file-manager keys: the real binary in tmux
// (80 x 25) with the help file the build compiles.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/text_lines.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

// Opens an area from the start screen, calls up its help with F1 and pages on with Space, checking
// the text of each page on the way. Each key is sent only after the screen it belongs to has
// appeared, because the program draws at its own pace and an early key could act on the wrong
// screen.
class BrowserHelpKeys : public TerminalTest {};

TEST_F(BrowserHelpKeys, TheSecondPageNamesInsPlusMinusStarAndSlash) {
    bbs.writeSettings();
    const testbbs::AreaSpec area = utilitiesArea();
    bbs.writeAreas({area});
    bbs.writeList(area, {"FOO.ZIP       Foo"});

    TmuxSession tmux(programCommand(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 3, "FOO.ZIP")) << tmux.capture();
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor("Area browser")) << tmux.capture();
    // An EXPECT, so a missing line on the first page still lets the second page be checked.
    EXPECT_TRUE(tmux.waitFor("Home, End     the first or the last entry")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("Ins           the same as Space")) << tmux.capture();
    // One capture serves all five checks below; the wait for the Ins line has shown that the
    // second page is up.
    const std::string page = tmux.capture();
    for (const char* line : {"+             tag the files whose names match what you type: a",
                             "-             untag the files whose names match what you type",
                             "*             turn over the tag of every file",
                             "/             go to the next file whose name begins with what you",
                             "Enter finds the next one, a new key starts afresh."}) {
        // A match on part of the screen is enough, so a string may stop mid-sentence, as the +
        // line does after "type: a".
        EXPECT_TRUE(contains(page, line)) << line << "\n" << page;
    }
    // The next page is the list commands, as before.
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("Changing the list")) << tmux.capture();
}

}  // namespace
}  // namespace bw::test
