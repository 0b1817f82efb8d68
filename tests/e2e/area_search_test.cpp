// / in the area selector of the real program on a real terminal (tmux,
// 80 x 25): every area searched, the hits in their window, Enter into an
// area with the bar on the file, back to the hits and to the selector.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

class AreaSearchTerminal : public TerminalTest {};

TEST_F(AreaSearchTerminal, HitsOfEveryAreaOpenTheirAreaAtTheFile) {
    bbs.writeSettings();
    const testbbs::AreaSpec utilities = utilitiesArea();
    testbbs::AreaSpec games;
    games.name = "Games";
    games.number = 20;
    games.downloadPath = "C:\\FILES\\GAMES\\";
    games.level = 250;  // above any MaxLevel: searched all the same
    testbbs::AreaSpec broken;
    broken.name = "Broken";
    broken.number = 3;
    broken.downloadPath = "C:\\FILES\\BROKEN\\";
    bbs.writeAreas({utilities, games, broken});
    std::vector<std::string> list;
    for (int k = 1; k <= 40; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "FILE%02d.TXT", k);
        bbs.writeAreaFile(utilities, name, "text of " + std::string(name) + "\r\n");
        list.push_back(std::string(name) + "    " + (k == 33 ? "Le caf\x82 du coin" : "Nothing special"));
    }
    bbs.writeList(utilities, list);
    bbs.writeList(games, {"CAFE.ZIP      Best of the CAF\x90 games"});  // É finds é
    testbbs::makeDirectories(bbs.host(broken.downloadPath) + "FILES.BBS");

    TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"/"});
    ASSERT_TRUE(tmux.waitFor("Find in every area:")) << tmux.capture();
    tmux.sendLiteral("caf\xC3\xA9");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ Find caf\xC3\xA9: 2 files ]")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 3), "    12 Utilities      FILE33.TXT")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "Le caf\xC3\xA9 du coin")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), "    20 Games          CAFE.ZIP        *Off-Line*    Best of the CAF\xC3\x89 games")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 25), "FILES.BBS of area 3 Broken cannot be read: ")) << screen;

    // Enter: the area, with the bar on the file (F3 names the file under it).
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("FILE33.TXT")) << tmux.capture();
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitFor("[ FILE33.TXT ]")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("text of FILE33.TXT")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    // Leaving the area: the hits again; Esc there: the selector.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("[ Find caf\xC3\xA9: 2 files ]")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "[ Find")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("    20 - Games")) << tmux.capture();

    // Nothing found: said on the status row, until the next key.
    tmux.sendKeys({"/"});
    ASSERT_TRUE(tmux.waitFor("Find in every area:")) << tmux.capture();
    tmux.sendLiteral("nowhere");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 25, "Nothing found for nowhere in 3 areas")) << tmux.capture();
    EXPECT_TRUE(contains(tmux.capture(), "    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Down"});
    ASSERT_TRUE(waitUntilGone(tmux, "Nothing found")) << tmux.capture();
    quitFromSelector(tmux);
}

}  // namespace
}  // namespace bw::test
