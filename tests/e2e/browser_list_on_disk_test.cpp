// What the operator sees of a list on disk that the program cannot or must
// not write over: the real binary in tmux (80 x 25) on a test BBS.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/browser_removal.h"
#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

class BrowserListOnDisk : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        bbs.writeAreas({area});
    }
    std::string list() const { return bbs.host(area.downloadPath) + "FILES.BBS"; }
    bool inArea(const std::string& name) const { return std::filesystem::exists(bbs.host(area.downloadPath) + name); }

    testbbs::AreaSpec area{"Utilities", 12, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
};

// A directory where the list should be: told on opening, F2 says why it
// will not save, leaving asks nothing and writes nothing.
TEST_F(BrowserListOnDisk, AnUnreadableListIsToldAndLeftAlone) {
    std::filesystem::create_directories(list());
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("FILES.BBS cannot be read: Is a directory.")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("DUMMY.TXT")) << tmux.capture();
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitFor("will not be saved")) << tmux.capture();
    tmux.sendKeys({"Space"});
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "Save modified")) << tmux.capture();
    EXPECT_TRUE(std::filesystem::is_directory(list()));
    EXPECT_FALSE(inArea("FILES.BAK"));
}

// An upload processor appends an entry while the area is open; F2 tells it
// and writes both the sysop's change and the new entry.
TEST_F(BrowserListOnDisk, AnEntryAppendedMeanwhileIsToldAndKept) {
    bbs.writeList(area, {"FOO.ZIP       The foo", "BAR.ZIP       The bar"});
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_NO_FATAL_FAILURE(openAndRemoveFirst(tmux, "    12 - Utilities", "BAR.ZIP", "FOO.ZIP"));
    std::ofstream(list(), std::ios::app | std::ios::binary) << "NEW.ZIP       Just uploaded\r\n";
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitFor("Another program added lines to FILES.BBS")) << tmux.capture();
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(tmux.waitFor("Just uploaded")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    EXPECT_EQ(testbbs::readFile(list()), "BAR.ZIP       The bar\r\nNEW.ZIP       Just uploaded\r\n");
}

}  // namespace
}  // namespace bw::test
