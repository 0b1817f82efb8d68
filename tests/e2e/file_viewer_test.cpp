// F3 in the real program on a real terminal (tmux, 80 x 25): a text file of
// hostile bytes shown as glyphs, its moves and search, an archive's members
// read in the program, and the status row's answers where nothing is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

// Escape sequences that would clear the screen, colour it and retitle the
// window, a BEL, a NUL and 0xFF: the viewer must show them, not obey them.
constexpr char kHostileBytes[] = "\x1B]0;PWNED\x07\x1B[2J\x1B[31mred\x00\xFF end";
// The length is given because the text has a NUL inside, where a plain C string would end. sizeof
// also counts the closing NUL, hence the 1 taken off.
const std::string kHostileLine(kHostileBytes, sizeof kHostileBytes - 1);
// What a terminal shows for it: every byte as its CP437 glyph (NUL a blank).
const std::string kHostileShown =
    "\xE2\x86\x90]0;PWNED\xE2\x80\xA2\xE2\x86\x90[2J\xE2\x86\x90[31mred \xC2\xA0 end";

std::string notesText() {
    std::string text;
    for (int line = 1; line <= 60; ++line) {
        char number[16];
        std::snprintf(number, sizeof number, "Line %03d ", line);
        text += number;
        if (line == 2) text += kHostileLine;
        if (line == 5) text += std::string(150, '.') + "RIGHTEND";
        text += "\r\n";
    }
    return text;
}

// Adds nothing to the shared fixture, which brings the BBS and the area; it gives these tests a
// suite name of their own.
class ViewerTerminal : public UtilitiesTerminalTest {};

// The screen and the window title are taken before F3 and compared after Esc, so a sequence that
// was obeyed instead of shown would be noticed even if the viewer itself looked right.
TEST_F(ViewerTerminal, ATextFileOfHostileBytesIsShownAsGlyphsAndEscGivesTheListBack) {
    bbs.writeAreaFile(area, "NOTES.TXT", notesText());
    bbs.writeList(area, {"NOTES.TXT     The notes", "OTHER.TXT     Not here"});
    TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    openUtilities(tmux, "NOTES.TXT");
    const std::string before = tmux.capture();
    const std::string titleBefore = tmux.paneTitle();

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitFor("[ NOTES.TXT ]")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("[ Line 1, column 1, ")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_EQ(screenRow(screen, 3).find("\xE2\x95\x91Line 001"), 0u) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), kHostileShown)) << screenRow(screen, 4);
    EXPECT_TRUE(contains(screenRow(screen, 23), "Line 021")) << screen;
    EXPECT_EQ(tmux.paneTitle(), titleBefore);

    const struct {
        std::vector<std::string> keys;
        std::string frame;     // in the bottom border
        int row;
        std::string shown;     // on that screen row
    } steps[] = {
        {{"Down"}, "[ Line 2, column 1, ", 3, "Line 002"},
        {{"PgDn"}, "[ Line 22, column 1, ", 3, "Line 022"},
        {{"End"}, "[ Column 1, 100% ]", 23, "Line 060"},
        {{"Up"}, "[ Column 1, ", 23, "Line 059"},
        {{"Home"}, "[ Line 1, column 1, ", 7, "Line 005 ....."},
        // Right stops once the longest line's end is in view.
        {std::vector<std::string>(14, "Right"), "[ Line 1, column 97, ", 7, "RIGHTEND"},
        {{"Left"}, "[ Line 1, column 89, ", 7, "..RIGHTEN"},
        {{"Home", "/", "line 040", "Enter"}, "[ Line 40, column 1, ", 3, "Line 040"},
    };
    for (const auto& step : steps) {
        tmux.sendKeys(step.keys);
        ASSERT_TRUE(tmux.waitFor(step.frame)) << step.keys.front() << "\n" << tmux.capture();
        ASSERT_TRUE(waitForRow(tmux, step.row, step.shown)) << step.keys.front() << "\n" << tmux.capture();
    }
    tmux.sendKeys({"/", "nowhere at all", "Enter"});
    ASSERT_TRUE(tmux.waitFor("\"nowhere at all\" is not found further on")) << tmux.capture();
    // A search that fails leaves the view where it was.
    EXPECT_TRUE(contains(tmux.capture(), "[ Line 40, column 1, ")) << tmux.capture();

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "[ NOTES.TXT ]")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    // The whole screen must be the same again, including the bar's place in the list and the
    // status row.
    EXPECT_EQ(tmux.capture(), before);
    EXPECT_EQ(tmux.paneTitle(), titleBefore);
    leaveAndQuit(tmux);
}

TEST_F(ViewerTerminal, AnArchivesMembersAreReadInTheProgram) {
    ASSERT_TRUE(testbbs::toolAvailable("zip"));
    const std::time_t when = testbbs::localNoon(1997, 11, 9);
    // Both members carry a fixed date so that the window's columns can be compared as text: 9
    // November 1997 at noon is "9-11-97 12:00".
    ASSERT_TRUE(testbbs::packZip(bbs.host(area.downloadPath) + "TOOL.ZIP",
                                 {{"TOOL.EXE", std::string(4321, 'x'), when},
                                  {"README.TXT", "Read me first\r\n" + kHostileLine + "\r\nThe end\r\n", when}}));
    bbs.writeList(area, {"TOOL.ZIP      A tool"});
    TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    openUtilities(tmux, "TOOL.ZIP");
    const std::string before = tmux.capture();

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitFor("TOOL.ZIP: 2 members")) << tmux.capture();
    EXPECT_TRUE(contains(tmux.capture(), "4321   9-11-97 12:00")) << tmux.capture();
    // README.TXT was packed second, so one Down reaches it.
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitFor("[ TOOL.ZIP: README.TXT ]")) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 3), "Read me first")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), kHostileShown)) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 24), "[ Line 1, column 1, 100% ]")) << screen;

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("TOOL.ZIP: 2 members")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "members")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    // Esc goes back one level at a time, from member to window to list, and the list must come out
    // of it unchanged.
    EXPECT_EQ(tmux.capture(), before);
    leaveAndQuit(tmux);
}

TEST_F(ViewerTerminal, AMemberOfAnySizeShowsItsFirstMegabytes) {
    ASSERT_TRUE(testbbs::toolAvailable("zip"));
    std::string big;
    // The text ends with the first row that brings it to 5 x 1,048,576 = 5,242,880 bytes or more,
    // so it is well past the 4 MB the viewer shows.
    for (int k = 0; big.size() < (5u << 20); ++k) big += "row " + std::to_string(k) + " of a big member\r\n";
    ASSERT_TRUE(testbbs::packZip(bbs.host(area.downloadPath) + "BIG.ZIP", {{"BIG.TXT", big}, {"SMALL.TXT", "small"}}));
    bbs.writeList(area, {"BIG.ZIP       Big"});
    TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    openUtilities(tmux, "BIG.ZIP");
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitFor("BIG.ZIP: 2 members")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    // The size divided by 1000000 leaves 5, so the title is matched up to "of 5,", without the
    // digits that depend on the last row's length.
    ASSERT_TRUE(tmux.waitFor("[ BIG.ZIP: BIG.TXT, the first 4 MB of " + std::to_string(big.size() / 1000000) + ","))
        << tmux.capture();
    ASSERT_TRUE(waitForRow(tmux, 3, "row 0 of a big member")) << tmux.capture();
    tmux.sendKeys({"End"});
    // The end is that of the part that was read, so 100% is reached although the member goes on.
    ASSERT_TRUE(tmux.waitFor("[ Column 1, 100% ]")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("BIG.ZIP: 2 members")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    leaveAndQuit(tmux);
}

TEST_F(ViewerTerminal, WhereNothingCanBeShownTheStatusRowSaysWhy) {
    // The first four bytes are the signature of a ZIP entry and the rest is filler: the file looks
    // like an archive at its start but has no directory to list.
    bbs.writeAreaFile(area, "FAKE.ZIP", std::string("PK\x03\x04", 4) + std::string(60, 'z'));
    bbs.writeAreaFile(area, "LOCKED.TXT", "secret");
    const bool root = ::geteuid() == 0;  // root reads a file of mode 000 all the same
    if (!root) ::chmod(bbs.host(area.downloadPath + "LOCKED.TXT").c_str(), 0);
    // The lines stand in the order of the cases below, since the loop goes one line down after
    // each case. GONE.ZIP is listed without a file being written for it.
    bbs.writeList(area, {" ---- A comment ----", "GONE.ZIP      Not here", "FAKE.ZIP      Not really", "LOCKED.TXT    Locked"});
    TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    openUtilities(tmux, "---- A comment ----");
    // The text for FAKE.ZIP stops at the colon, so the reason given behind it is left open. For
    // root the last text is empty, which stands for "do not try": the file would simply open.
    const struct {
        const char* why;
        std::string said;
    } cases[] = {
        {"a comment", "A comment line names no file to view"},
        {"an off-line entry", "GONE.ZIP is off-line: there is no file of it to view"},
        {"a damaged archive", "FAKE.ZIP cannot be read as an archive: "},
        {"a file that cannot be read", root ? "" : "LOCKED.TXT cannot be read: Permission denied"},
    };
    for (const auto& c : cases) {
        if (!c.said.empty()) {
            tmux.sendKeys({"F3"});
            ASSERT_TRUE(waitForRow(tmux, 25, c.said)) << c.why << "\n" << tmux.capture();
            // The browser's header is still there, so the answer came without a viewer being
            // opened.
            EXPECT_TRUE(contains(tmux.capture(), "[ 12 - Utilities ]")) << c.why;
        }
        // Outside the condition, so the bar keeps step with the cases even when one is passed
        // over.
        tmux.sendKeys({"Down"});
    }
    leaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
