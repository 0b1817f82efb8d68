// Areas on a CD-ROM: nothing there is deleted or re-dated by a tagged or
// moving command, a move from there is a copy, nothing is copied into one,
// and each of these is told in the status row. The real binary in tmux
// (80 x 25) on a test BBS; the files and lists on disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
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

namespace fs = std::filesystem;

class CdRomRule : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        utilities = utilitiesArea();
        games = {"Games", 14, "C:\\FILES\\GAMES\\", "", 0, 0, 0};
        disc = {"Disc", 15, "C:\\FILES\\DISC\\", "", 0, 0, 1};
    }

    // Utilities (position 1) holds FOO, BAR and BAZ; Games (2) and Disc (3) start empty.
    void writeBoard() {
        bbs.writeAreas({utilities, games, disc});
        bbs.writeList(utilities, {"FOO.ZIP       Foo", "BAR.ZIP       Bar", "BAZ.ZIP       Baz"});
        for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"}) bbs.writeAreaFile(utilities, name, "data");
        bbs.writeList(games, {});
        bbs.writeList(disc, {});
    }

    bool inArea(const testbbs::AreaSpec& area, const std::string& name) const {
        return fs::exists(bbs.host(area.downloadPath) + name);
    }
    std::string listOf(const testbbs::AreaSpec& area) const {
        return testbbs::readFile(bbs.host(area.downloadPath) + "FILES.BBS");
    }

    // A command that takes a destination: its keys, the chooser's header, the
    // destination's row below the selector's start, and the status afterwards.
    void transfer(TmuxSession& tmux, const std::vector<std::string>& keys, const std::string& header, int down,
                  const std::string& status) {
        tmux.sendKeys(keys);
        ASSERT_TRUE(tmux.waitFor("    15 - Disc")) << tmux.capture();
        EXPECT_TRUE(contains(screenRow(tmux.capture(), 2), header)) << tmux.capture();
        for (int i = 0; i < down; ++i) tmux.sendKeys({"Down"});
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(waitForRow(tmux, 25, status)) << tmux.capture();
        EXPECT_FALSE(contains(tmux.capture(), "[y/N]")) << tmux.capture();
    }

    testbbs::AreaSpec utilities, games, disc;
};

TEST_F(CdRomRule, OnACdRomAreaTheBulkCommandsSayWhyAndAMoveIsACopy) {
    utilities.flags = 1;
    writeBoard();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "FOO.ZIP");
    tmux.sendKeys({"Space"});  // FOO.ZIP tagged, the bar on BAR.ZIP
    ASSERT_TRUE(tmux.waitFor("1 tagged")) << tmux.capture();

    // Each told in turn; none asks a question first.
    const struct {
        std::string key, status;
    } refusals[] = {
        {"M-d", "Area 12 lies on a CD-ROM: its files are not deleted"},
        {"M-f", "Area 12 lies on a CD-ROM: its files keep their dates"},
        {"M-r", "Area 12 lies on a CD-ROM: tagged entries stay; R removes one"},
        {"f", "Area 12 lies on a CD-ROM: its files keep their dates"},
    };
    for (const auto& r : refusals) {
        tmux.sendKeys({r.key});
        ASSERT_TRUE(waitForRow(tmux, 25, r.status)) << r.key << "\n" << tmux.capture();
        EXPECT_FALSE(contains(tmux.capture(), "[y/N]")) << tmux.capture();
    }

    transfer(tmux, {"m"}, "\u2554[ Copy BAR.ZIP to (a CD-ROM area keeps its files) ]\u2550", 1,
             "BAR.ZIP copied to area 14; a CD-ROM area keeps its files");
    transfer(tmux, {"M-m"}, "\u2554[ Copy 1 tagged file to (a CD-ROM area keeps its files) ]\u2550", 1,
             "1 file copied to area 14; a CD-ROM area keeps its files");
    const std::string screen = tmux.capture();
    EXPECT_FALSE(contains(screen, "tagged")) << "the copied file is untagged, as a copy leaves it\n" << screen;
    for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"})
        EXPECT_TRUE(contains(screen, name)) << name << "\n" << screen;

    // The single R keeps its way there, so there is a list to save.
    tmux.sendKeys({"End", "r"});
    ASSERT_TRUE(tmux.waitFor("Remove BAZ.ZIP")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitUntilGone(tmux, "BAZ.ZIP")) << tmux.capture();
    saveLeaveAndQuit(tmux);

    for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"}) EXPECT_TRUE(inArea(utilities, name)) << name;
    EXPECT_EQ(listOf(utilities), crlf({"FOO.ZIP       Foo", "BAR.ZIP       Bar"}));
    EXPECT_TRUE(inArea(games, "BAR.ZIP"));
    EXPECT_TRUE(inArea(games, "FOO.ZIP"));
    EXPECT_EQ(listOf(games), crlf({"BAR.ZIP       Bar", "FOO.ZIP       Foo"}));
}

TEST_F(CdRomRule, NothingGoesIntoACdRomAreaAndEachTransferSaysWhatItDid) {
    writeBoard();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "FOO.ZIP");

    transfer(tmux, {"m"}, "[ Move FOO.ZIP to ]", 2, "FOO.ZIP not moved: area 15 lies on a CD-ROM");
    transfer(tmux, {"M-t", "M-c"}, "[ Copy 3 tagged files to ]", 2, "3 files not copied: area 15 lies on a CD-ROM");
    // Every refused file was untagged; the batch went on to the end without a word in between.
    EXPECT_FALSE(contains(tmux.capture(), "tagged")) << tmux.capture();
    EXPECT_EQ(listOf(disc), "");
    for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"}) {
        EXPECT_FALSE(inArea(disc, name)) << name;
        EXPECT_TRUE(inArea(utilities, name)) << name;
    }

    // Into an ordinary area each says what it did.
    transfer(tmux, {"c"}, "[ Copy FOO.ZIP to ]", 1, "FOO.ZIP copied to area 14");
    tmux.sendKeys({"Down", "Space", "Space"});
    ASSERT_TRUE(tmux.waitFor("2 tagged")) << tmux.capture();
    transfer(tmux, {"M-m"}, "[ Move 2 tagged files to ]", 1, "2 files moved to area 14");
    saveLeaveAndQuit(tmux);

    EXPECT_EQ(listOf(utilities), crlf({"FOO.ZIP       Foo"}));
    EXPECT_TRUE(inArea(utilities, "FOO.ZIP"));
    for (const char* name : {"BAR.ZIP", "BAZ.ZIP"}) EXPECT_FALSE(inArea(utilities, name)) << name;
    for (const char* name : {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP"}) EXPECT_TRUE(inArea(games, name)) << name;
    EXPECT_EQ(listOf(games), crlf({"FOO.ZIP       Foo", "BAR.ZIP       Bar", "BAZ.ZIP       Baz"}));
    EXPECT_EQ(listOf(disc), "");
}

}  // namespace
}  // namespace bw::test
