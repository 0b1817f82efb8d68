// The browser's file commands as the operator meets them: the real binary in
// tmux (80 x 25) on a test BBS, the real archivers and pictures, and the files
// and lists on disk afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;

using bw::testbbs::localNoon;

// What the browser puts in an added entry when the file brings no description of its own; checked
// both on screen and in the saved list.
const std::string kNoDesc = "<No description available>";
// A FILE_ID.DIZ as uploaders write them, CP437 box characters included.
const std::string kDiz = "Super Tool 1.0\r\n\xB3 Does things \xB3\r\n";

// Two areas under one test BBS. Each test fills the lists and files first and starts the program
// only then, so the browser reads a finished board; the lists are compared after the program has
// quit.
class BrowserFiles : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        // Without a usable terminal and these three archivers nothing is written. lha is named in
        // the settings below but not demanded here, since no test in this class packs an LZH.
        if (!terminalReady({"zip", "unzip", "arj"})) return;
        // The archivers as an operator of this host configures them.
        bbs.writeSettings({"unZIP unzip", "ZIP zip", "ARJ arj", "LZH lha", "JPG-View ./show-picture"});
        // The order given to writeAreas matters: Archive comes right after Utilities, and the move
        // test reaches it in the area selector with a single Down.
        utilities = utilitiesArea();
        archive.name = "Archive";
        archive.number = 20;
        archive.downloadPath = "C:\\FILES\\ARCH\\";
        bbs.writeAreas({utilities, archive});
    }

    std::string hostOf(const AreaSpec& area, const std::string& name) const {
        return bbs.host(area.downloadPath) + name;
    }
    std::string read(const AreaSpec& area, const std::string& name) const {
        const std::string path = hostOf(area, name);
        return std::filesystem::exists(path) ? testbbs::readFile(path) : "<none>";
    }
    bool onDisk(const AreaSpec& area, const std::string& name) const {
        return std::filesystem::exists(hostOf(area, name));
    }


    AreaSpec utilities;
    AreaSpec archive;
};

TEST_F(BrowserFiles, ImportFromZipAndArjThroughTheRealArchivers) {
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "TOOL.ZIP"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}},
                                 localNoon(2003, 5, 17)));
    ASSERT_TRUE(testbbs::packArj(hostOf(utilities, "TOOL.ARJ"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}},
                                 localNoon(2003, 5, 18)));
    // The old descriptions differ from the one inside the archives, so a row showing "Super Tool
    // 1.0" can only come from the import.
    bbs.writeList(utilities, {"TOOL.ZIP      Old zip", "TOOL.ARJ      Old arj"});

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "TOOL.ZIP");
    tmux.sendKeys({"i"});
    ASSERT_TRUE(waitForRow(tmux, 3, "Super Tool 1.0")) << tmux.capture();
    tmux.sendKeys({"Down", "i"});
    // Still row 4: the ZIP's entry now has two description lines, but an entry takes one screen
    // row, with the rest behind the mark checked below.
    ASSERT_TRUE(waitForRow(tmux, 4, "Super Tool 1.0")) << tmux.capture();
    // The frame is whole again after the archivers ran.
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 1), "Brindlewicket version")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 2), "[ 12 - Utilities ]")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "\u00BB")) << "the second line is there to see\n" << screen;
    saveLeaveAndQuit(tmux);

    // The first line of the DIZ follows the name padded to 14 columns, and the second becomes a "
    // >" continuation line. The byte B3 must arrive unconverted, though the screen shows it
    // through the terminal's own character set.
    EXPECT_EQ(read(utilities, "FILES.BBS"), crlf({"TOOL.ZIP      Super Tool 1.0", " >\xB3 Does things \xB3",
                                                  "TOOL.ARJ      Super Tool 1.0", " >\xB3 Does things \xB3"}));
    // Neither the description nor another member of the archive may be left behind in the
    // directory the program runs in.
    EXPECT_FALSE(std::filesystem::exists(bbs.runDirectory() + "/FILE_ID.DIZ"));
    EXPECT_FALSE(std::filesystem::exists(bbs.runDirectory() + "/TOOL.EXE"));
}

TEST_F(BrowserFiles, AddUnlistedFilesWithTheirDescriptions) {
    bbs.writeList(utilities, {"OLD.TXT       Listed before"});
    bbs.writeAreaFile(utilities, "OLD.TXT", "old", localNoon(1999, 12, 31));
    // Lower case on disk, upper case in the list: the checks below look for NEW.ZIP, NOTES.TXT and
    // PHOTO.JPG.
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "new.zip"), {{"FILE_ID.DIZ", kDiz}}, localNoon(2003, 5, 17)));
    // False when no picture could be made; the test then goes on without the PHOTO.JPG row and
    // line.
    const bool jpeg = testbbs::writeJpeg(hostOf(utilities, "photo.jpg"), 640, 480, testbbs::JpegKind::Baseline,
                                         localNoon(2003, 5, 18));
    bbs.writeAreaFile(utilities, "notes.txt", "some notes", localNoon(2003, 5, 19));
    // Unlisted too, but it is a backup of the list and must not be added as an entry.
    bbs.writeAreaFile(utilities, "FILES.BAK", "OLD.TXT  older\r\n");

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "OLD.TXT");
    tmux.sendKeys({"o"});
    // New entries go below the listed one, ordered by name and not by date: NOTES.TXT, of 19 May,
    // stands before PHOTO.JPG, of 18 May.
    ASSERT_TRUE(waitForRow(tmux, 4, "NEW.ZIP")) << tmux.capture();
    const std::string screen = tmux.capture();
    // The date column is day, month and year without leading zeros, so 17 May 2003 shows as "17-
    // 5- 3".
    EXPECT_TRUE(contains(screenRow(screen, 4), "17- 5- 3 Super Tool 1.0")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 5), "NOTES.TXT")) << screen;
    if (jpeg) {
        EXPECT_TRUE(contains(screenRow(screen, 6), "PHOTO.JPG")) << screen;
        EXPECT_TRUE(contains(screenRow(screen, 6), "640x480 " + kNoDesc)) << screen;
    }
    EXPECT_FALSE(contains(screen, "FILES.BAK")) << screen;
    saveLeaveAndQuit(tmux);

    std::vector<std::string> expected = {"OLD.TXT       Listed before", "NEW.ZIP       Super Tool 1.0",
                                         " >\xB3 Does things \xB3", "NOTES.TXT     " + kNoDesc};
    if (jpeg) expected.push_back("PHOTO.JPG     640x480 " + kNoDesc);
    EXPECT_EQ(read(utilities, "FILES.BBS"), crlf(expected));
}

TEST_F(BrowserFiles, MoveATaggedBatchIntoAnotherArea) {
    // TWO.ZIP has a continuation line, which has to travel with its entry.
    bbs.writeList(utilities, {"ONE.ZIP       First", "TWO.ZIP       Second", " >with more", "THREE.ZIP     Third",
                              "FOUR.ZIP      Stays"});
    bbs.writeList(archive, {"OTHER.ZIP     Already there"});
    bbs.writeAreaFile(utilities, "ONE.ZIP", std::string(1111, '1'), localNoon(2001, 1, 1));
    bbs.writeAreaFile(utilities, "TWO.ZIP", std::string(2222, '2'), localNoon(2002, 2, 2));
    bbs.writeAreaFile(utilities, "THREE.ZIP", std::string(3333, '3'), localNoon(2003, 3, 3));
    bbs.writeAreaFile(utilities, "FOUR.ZIP", "4", localNoon(2004, 4, 4));
    bbs.writeAreaFile(archive, "OTHER.ZIP", "o");

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    // Space tags the entry and moves the bar down, so three of them tag rows 3 to 5. Waiting for
    // the tick on the last row makes sure that all three keys have been handled before the move
    // starts.
    tmux.sendKeys({"Space", "Space", "Space"});
    ASSERT_TRUE(waitForRow(tmux, 5, "\u221ATHREE.ZIP")) << tmux.capture();
    tmux.sendKeys({"M-m"});
    // The destination is asked once, in the area selector.
    ASSERT_TRUE(tmux.waitFor("    20 - Archive")) << tmux.capture();
    tmux.sendKeys({"Down", "Enter"});
    // FOUR.ZIP reaches the top row only when all three entries above it have left the list.
    ASSERT_TRUE(waitForRow(tmux, 3, "FOUR.ZIP")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "[y/N]")) << tmux.capture();
    saveLeaveAndQuit(tmux);

    for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP"}) {
        EXPECT_FALSE(onDisk(utilities, name)) << name;
        EXPECT_TRUE(onDisk(archive, name)) << name;
    }
    EXPECT_EQ(read(archive, "TWO.ZIP"), std::string(2222, '2'));
    struct stat st {};
    // Asserted, because after a failed stat the time compared next would be just the zero from the
    // initializer.
    ASSERT_EQ(::stat(hostOf(archive, "THREE.ZIP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, localNoon(2003, 3, 3)) << "the copy keeps its date";
    EXPECT_EQ(read(utilities, "FILES.BBS"), crlf({"FOUR.ZIP      Stays"}));
    // The batch is appended below what the area already listed, in its former order.
    EXPECT_EQ(read(archive, "FILES.BBS"), crlf({"OTHER.ZIP     Already there", "ONE.ZIP       First",
                                                "TWO.ZIP       Second", " >with more", "THREE.ZIP     Third"}));
}

TEST_F(BrowserFiles, TheViewerGetsTheTerminalAndGivesItBack) {
    if (!testbbs::writeJpeg(hostOf(utilities, "PIC.JPG"), 64, 48)) GTEST_SKIP() << "no JPEG encoder";
    bbs.writeList(utilities, {"PIC.JPG       A picture"});
    const std::string viewer = bbs.runDirectory() + "/show-picture";
    testbbs::writeFile(viewer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > viewed.txt\necho 'viewer was here'\n");
    ::chmod(viewer.c_str(), 0755);

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "PIC.JPG");
    tmux.sendKeys({"v"});
    const std::string viewed = bbs.runDirectory() + "/viewed.txt";
    // Polls every 50 ms for at most a minute. The shell creates viewed.txt before printf fills it,
    // so existence shows only that the viewer has started; the content is compared further down.
    for (int attempt = 0; attempt < 1200 && !std::filesystem::exists(viewed); ++attempt) usleep(50000);
    ASSERT_TRUE(std::filesystem::exists(viewed));
    // The browser is back, whole, over whatever the viewer wrote.
    ASSERT_TRUE(waitForRow(tmux, 3, "PIC.JPG")) << tmux.capture();
    // The row waited for above can be right while the viewer's text still stands elsewhere on the
    // screen, so its disappearance gets a wait of its own.
    for (int attempt = 0; attempt < 1200 && contains(tmux.capture(), "viewer was here"); ++attempt) usleep(50000);
    const std::string screen = tmux.capture();
    EXPECT_FALSE(contains(screen, "viewer was here")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 1), "Brindlewicket version")) << screen;
    // Exactly one line: the viewer got the full host path as a single argument and nothing else.
    EXPECT_EQ(testbbs::readFile(viewed), hostOf(utilities, "PIC.JPG") + "\n");

    leaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
