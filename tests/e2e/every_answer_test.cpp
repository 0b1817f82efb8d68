// Only an explicit no throws work away, and every key is answered: the leave
// and restore questions, the status row of each screen, the answers of the
// commands with their counts, and the questions that say what they will do,
// with the real binary in tmux (80 x 25) and the files on disk afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/temp_dir.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using testbbs::AreaSpec;

// Runs the real program in tmux and compares two views of it: the 80 x 25 screen as captured, and
// the files on disk. SetUp lays out a test BBS with areas 12 and 13, each test adds the lists and
// files it needs, and only then is a TmuxSession started on them. Test and program run side by
// side, so a key is normally followed by a wait for the text it should bring, before the next key
// is sent or a file is read. Sessions are ended through the program's own way out, which also
// shows that it still answers.
class EveryAnswer : public TerminalTest {
protected:
    // Returns early when terminalReady() says no, so nothing is written for a test that cannot
    // run. DOOM.ZIP is listed in area 13 without a file on disk; area 12 gets no list here because
    // the tests want different ones.
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings({"unZIP unzip"});
        utilities = {"Utilities", 12, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
        games = {"Games", 13, "C:\\FILES\\GAMES\\", "", 0, 0, 0};
        bbs.writeAreas({utilities, games});
        bbs.writeList(games, {"DOOM.ZIP      Demons"});
    }

    // The area's download path ends in a backslash, so the host form of it can take the bare file
    // name directly behind it.
    std::string hostOf(const AreaSpec& area, const std::string& name) const {
        return bbs.host(area.downloadPath) + name;
    }
    std::string read(const AreaSpec& area, const std::string& name) const {
        const std::string path = hostOf(area, name);
        return fs::exists(path) ? testbbs::readFile(path) : "<none>";
    }

    // The sizes matter to the tests that quote them: A.ZIP and B.ZIP together make 1000 + 2345 =
    // 3345 bytes, and A.ZIP alone 1,000. C.ZIP is the one left over when the first two go.
    void writeUtilities() {
        bbs.writeList(utilities, {"A.ZIP         Alpha", "B.ZIP         Beta", "C.ZIP         Gamma"});
        bbs.writeAreaFile(utilities, "A.ZIP", std::string(1000, 'a'));
        bbs.writeAreaFile(utilities, "B.ZIP", std::string(2345, 'b'));
        bbs.writeAreaFile(utilities, "C.ZIP", std::string(3, 'c'));
    }
    // Expects the bar on A.ZIP at the top of the list. It returns only after B.ZIP has moved up to
    // row 3, the first row of the list, so the caller's next key meets a list that is already
    // edited. It is void because the ASSERT macros need that.
    void removeFirstEntry(TmuxSession& tmux) {
        tmux.sendKeys({"r"});
        ASSERT_TRUE(tmux.waitFor("Remove A.ZIP")) << tmux.capture();
        tmux.sendKeys({"y"});
        ASSERT_TRUE(waitForRow(tmux, 3, "B.ZIP")) << tmux.capture();
    }
    // Row 25 is the last of the terminal, counted from 1. Each call takes a fresh capture, so two
    // calls may see two different moments.
    static std::string statusRow(const TmuxSession& tmux) { return screenRow(tmux.capture(), 25); }

    AreaSpec utilities, games;
};

// The three answers are tried on the same edit in one session: Esc keeps editing, N drops the
// edit, Y writes it. The list on disk is compared after each, so a message that says the right
// thing over a wrong file would still fail.
TEST_F(EveryAnswer, AtTheLeaveQuestionOnlyNLeavesWithoutSavingAndYSaysInTheSelectorWhatItSaved) {
    writeUtilities();
    const std::string original = read(utilities, "FILES.BBS");
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    removeFirstEntry(tmux);

    // A stray key, a function key and a cursor key leave the question standing:
    // the Esc after them still finds it and goes back to the list, edit kept.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    // These keys have a meaning in the browser behind the question. If one of them reached it, or
    // counted as an answer, the question would be gone and the Esc below would do something else.
    tmux.sendKeys({"x", "F3", "Down", "Space"});
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, kLeaveQuestion)) << tmux.capture();
    // B.ZIP still in the first row means the removal of A.ZIP survived the way back from the
    // question.
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "B.ZIP")) << tmux.capture();
    EXPECT_EQ(read(utilities, "FILES.BBS"), original);

    // N leaves without saving, and the selector says so until the next key.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    tmux.sendKeys({"n"});
    ASSERT_TRUE(waitForRow(tmux, 25, "Area 12 left unsaved: its list on disk is as it was")) << tmux.capture();
    EXPECT_TRUE(contains(statusRow(tmux), "F1 = Help")) << tmux.capture();
    EXPECT_EQ(read(utilities, "FILES.BBS"), original);

    // The area opens as it is on disk, its status row blank; Y saves.
    tmux.sendKeys({"Enter"});
    // A.ZIP heads the list again, so N dropped the edit in memory as well as leaving the disk
    // alone. The removal has to be made anew before Y can have something to save.
    ASSERT_TRUE(waitForRow(tmux, 3, "A.ZIP")) << tmux.capture();
    EXPECT_FALSE(contains(statusRow(tmux), "Area 12")) << tmux.capture();
    removeFirstEntry(tmux);
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForRow(tmux, 25, "Area 12 left, FILES.BBS saved: 2 entries")) << tmux.capture();
    // The saved list is compared whole: the two remaining lines in their old order, with CR LF
    // ends, matching the "2 entries" of the message.
    EXPECT_EQ(read(utilities, "FILES.BBS"), crlf({"B.ZIP         Beta", "C.ZIP         Gamma"}));
    tmux.sendKeys({"Down"});
    ASSERT_TRUE(waitUntilGone(tmux, "FILES.BBS saved")) << tmux.capture();
    quitProgram(tmux);
}

// One session leaves an edit behind, then four more, one for each answer, find it. Each later
// session depends on the edits having outlived the one before it.
TEST_F(EveryAnswer, AtTheRestoreQuestionEscKeepsTheEditsForTheNextVisitAndOnlyNDropsThem) {
    writeUtilities();
    const std::string original = read(utilities, "FILES.BBS");
    {
        // The inner block ends this session before the loop starts others on the same run
        // directory. The edit is made but never saved, and the terminal is closed under the
        // program instead of leaving by a key.
        TmuxSession tmux(command(), bbs.runDirectory(), 80, 25, TmuxSession::HangUps::Ignored);
        openUtilities(tmux);
        removeFirstEntry(tmux);
        tmux.closeTerminal();  // the edit is kept for the next visit
    }
    // "n" has to stay last: it discards the kept edits, and any row after it would wait for a
    // restore question that no longer comes.
    const struct {
        std::string key;
        std::string told;
        bool offeredAgain;
    } answers[] = {
        {"Escape", "The kept edits stay for the next visit", true},
        {"F1", "The kept edits stay for the next visit", true},
        {"x", "The kept edits stay for the next visit", true},
        {"n", "The kept edits are discarded", false},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.key);
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        ASSERT_TRUE(tmux.waitFor(kRestoreQuestion)) << tmux.capture();
        tmux.sendKeys({answer.key});
        ASSERT_TRUE(waitForRow(tmux, 25, answer.told)) << tmux.capture();
        // Whatever the answer, the list shown is the one from disk, with A.ZIP back on top; the
        // kept edits are not mixed into it.
        EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "A.ZIP")) << "the list as saved\n" << tmux.capture();
        EXPECT_EQ(read(utilities, "FILES.BBS"), original);
        // The list is unchanged: Esc leaves without a question.
        tmux.sendKeys({"Escape"});
        // Opening the area a second time in the same session is how the test sees whether the
        // edits are still kept. The macro passes a failure inside the helper on to this test,
        // which would otherwise go on with the wrong screen.
        ASSERT_NO_FATAL_FAILURE(openUtilities(tmux));
        if (answer.offeredAgain) {
            ASSERT_TRUE(tmux.waitFor(kRestoreQuestion)) << "offered again\n" << tmux.capture();
            // Esc again, and not "n", so that the edits are still there for the next round of the
            // loop.
            tmux.sendKeys({"Escape"});
            ASSERT_TRUE(waitUntilGone(tmux, kRestoreQuestion)) << tmux.capture();
        } else {
            ASSERT_TRUE(waitForRow(tmux, 3, "A.ZIP")) << tmux.capture();
            EXPECT_FALSE(contains(tmux.capture(), kRestoreQuestion)) << tmux.capture();
        }
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        quitProgram(tmux);
    }
}

// Two rules for row 25: a message is shown whole, and it goes when its screen is left. The F2
// message serves for both because an unchanged list brings it as often as wanted.
TEST_F(EveryAnswer, TheStatusRowBelongsToItsScreenAndNeverCutsAMessage) {
    writeUtilities();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(waitForRow(tmux, 25, "FILES.BBS unchanged since it was read or saved: nothing written"))
        << tmux.capture();
    // The mark would stand where a text too long for its place was cut off. The message is 63
    // characters, so it has to share the 80 columns with the F1 = Help hint.
    EXPECT_FALSE(contains(statusRow(tmux), "\u00BB")) << "cut with the more-mark\n" << tmux.capture();
    // Gone when another screen opens: the help, the selector, another area.
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor("Area browser")) << tmux.capture();
    EXPECT_FALSE(contains(statusRow(tmux), "unchanged")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "Area browser")) << tmux.capture();
    // Opening the help has cleared the message, so it is called up once more to test the way out
    // to the selector.
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(waitForRow(tmux, 25, "FILES.BBS unchanged")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    13 - Games")) << tmux.capture();
    EXPECT_FALSE(contains(statusRow(tmux), "unchanged")) << tmux.capture();
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 13 - Games ]")) << tmux.capture();
    const std::string row = statusRow(tmux);
    // The first character that is not blank must be the start of "F1 = Help": nothing from the
    // selector or the other area is left in front of it.
    EXPECT_EQ(row.find_first_not_of(' '), row.find("F1 = Help")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    13 - Games")) << tmux.capture();
    quitProgram(tmux);
}

// The count and bytes are checked in the question and again in the answer, then against the files.
// With nothing tagged, Alt-D must say so and ask nothing.
TEST_F(EveryAnswer, TheTaggedDeleteNamesCountAndBytesAndTellsWhatItDeleted) {
    writeUtilities();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"M-d"});
    ASSERT_TRUE(waitForRow(tmux, 25, "Nothing is tagged: nothing to delete")) << tmux.capture();
    // Space tags the entry under the bar and moves on, so two of them take A.ZIP and B.ZIP: 1000 +
    // 2345 = 3,345 bytes in the question.
    tmux.sendKeys({"Space", "Space"});
    tmux.sendKeys({"M-d"});
    ASSERT_TRUE(tmux.waitFor("Delete 2 tagged files (3,345 bytes)? [y/N]")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForRow(tmux, 25, "2 files deleted: 3,345 bytes")) << tmux.capture();
    EXPECT_EQ(read(utilities, "A.ZIP"), "<none>");
    EXPECT_EQ(read(utilities, "B.ZIP"), "<none>");
    EXPECT_NE(read(utilities, "C.ZIP"), "<none>");
    // Deleting the files has also changed the list in memory, hence the helper that leaves without
    // saving.
    leaveUnsavedAndQuit(tmux);
}

TEST_F(EveryAnswer, OnACdRomAreaSingleDAndRAskAndSayWhereTheFileLies) {
    // The area file from SetUp is written again with the flag set, before the program starts and
    // reads it.
    utilities.flags = 1;
    bbs.writeAreas({utilities, games});
    writeUtilities();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    // Both keys get "n", which leaves A.ZIP under the bar; that is why the second key, and the "d"
    // after the loop, ask about the same file.
    for (const std::string key : {"d", "r"}) {
        SCOPED_TRACE(key);
        tmux.sendKeys({key});
        ASSERT_TRUE(tmux.waitFor("It lies on a CD-ROM area.")) << tmux.capture();
        EXPECT_TRUE(contains(tmux.capture(), " A.ZIP        ? [y/N]")) << tmux.capture();
        tmux.sendKeys({"n"});
        ASSERT_TRUE(waitUntilGone(tmux, "It lies on a CD-ROM area.")) << tmux.capture();
    }
    // Its files may be copies on a disk: D answered yes deletes.
    tmux.sendKeys({"d"});
    ASSERT_TRUE(tmux.waitFor("It lies on a CD-ROM area.")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForRow(tmux, 25, "A.ZIP deleted: 1,000 bytes")) << tmux.capture();
    EXPECT_EQ(read(utilities, "A.ZIP"), "<none>");
    leaveUnsavedAndQuit(tmux);
}

// The bar belongs to an entry, not to a row number. The position counter in row 24 shows where it
// went, and the question of R shows which file it stands on.
TEST_F(EveryAnswer, TheBarFollowsItsFileThroughASort) {
    std::vector<std::string> lines;
    // The names run down from F39 to F00 while i runs up, so entry i + 1 is F(39 - i): the third
    // is F37.ZIP. Sorted upwards F00.ZIP comes first, which puts F37.ZIP at 37 + 1 = 38.
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.ZIP", 39 - i);
        lines.push_back(std::string(name) + "       File " + std::to_string(39 - i));
        bbs.writeAreaFile(utilities, name, std::string(static_cast<std::size_t>(i + 1), 'x'));
    }
    bbs.writeList(utilities, lines);
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    // The bar on F37.ZIP, the third row; sorted by name it goes to the 38th.
    tmux.sendKeys({"Down", "Down"});
    // The blank in front keeps " 3/40 " from matching inside 13/40 or 23/40.
    ASSERT_TRUE(waitForRow(tmux, 24, " 3/40 ")) << tmux.capture();
    tmux.sendKeys({"s", "f"});
    ASSERT_TRUE(waitForRow(tmux, 25, "Sorted by name, ascending")) << tmux.capture();
    ASSERT_TRUE(waitForRow(tmux, 24, " 38/40 ")) << tmux.capture();
    // R asks about the entry under the bar.
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove F37.ZIP")) << tmux.capture();
    tmux.sendKeys({"n"});
    ASSERT_TRUE(waitUntilGone(tmux, "Remove F37.ZIP")) << tmux.capture();
    leaveUnsavedAndQuit(tmux);
}

// One long session in which each step starts where the last one left the bar, the tags and the
// list. Steps cannot be moved or dropped without checking the counts that follow.
TEST_F(EveryAnswer, EachCommandSaysWhatItDidWithCountsOrWhyItDidNothing) {
    if (!testbbs::toolAvailable("zip") || !testbbs::toolAvailable("unzip")) GTEST_SKIP() << "zip and unzip needed";
    // Five lines, of which four name files; the comment line is there for the keys that need a
    // file and must say that they have none.
    bbs.writeList(utilities, {"DOC.TXT       A text", "BARE.ZIP      No description inside", " -- comment --",
                              "ONE.ZIP       Old one", "TWO.ZIP       Old two"});
    bbs.writeAreaFile(utilities, "DOC.TXT", "just text\r\n");
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "BARE.ZIP"), {{"README.TXT", "read me\r\n"}}));
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "ONE.ZIP"), {{"FILE_ID.DIZ", "New one\r\n"}}));
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "TWO.ZIP"), {{"FILE_ID.DIZ", "New two\r\n"}}));
    // Not listed yet: an archive with its FILE_ID.DIZ, a picture, a text.
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "NEW.ZIP"), {{"FILE_ID.DIZ", "Brand new\r\n"}}));
    // The size 640 x 480 returns in the expected texts below, so the two must be changed together.
    if (!testbbs::writeJpeg(hostOf(utilities, "PIC.JPG"), 640, 480)) GTEST_SKIP() << "no JPEG encoder";
    bbs.writeAreaFile(utilities, "NOTE.TXT", "a note\r\n");

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    // The first "o" adds NEW.ZIP, PIC.JPG and NOTE.TXT: three files, one with a FILE_ID.DIZ, one
    // with a size. That makes 4 + 3 = 7 files for Alt-T, the comment line not counted. Of these
    // ONE, TWO and NEW hold a FILE_ID.DIZ, and DOC, BARE, PIC and NOTE are the four with none.
    // PIC.JPG got its size from "o", so "p" has nothing to add.
    const struct {
        std::vector<std::string> keys;
        std::string told;
    } steps[] = {
        {{"o"}, "3 files added: 1 with FILE_ID.DIZ, 1 with a picture size"},
        {{"o"}, "Nothing unlisted in this directory"},
        {{"Home", "i"}, "DOC.TXT is not an archive: no FILE_ID.DIZ to take"},
        {{"Down", "i"}, "BARE.ZIP holds no FILE_ID.DIZ: the description stays"},
        {{"Down", "i"}, "This line names no file: nothing to take a FILE_ID.DIZ from"},
        {{"c"}, "This line names no file: nothing to copy"},
        {{"/", "PIC", "Enter", "p"}, "640x480 stands in front of it already"},
        {{"Home", "p"}, "DOC.TXT is not a JFIF picture: no size to put in front"},
        {{"M-t"}, "7 files tagged"},
        // ONE and TWO get theirs; NEW had its own already; the rest have none.
        {{"M-i"}, "FILE_ID.DIZ taken for 3 of 7 tagged files; 4 have none"},
        {{"C-t"}, "5 files untagged"},
        {{"f"}, "DOC.TXT dated now"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.told);
        tmux.sendKeys(step.keys);
        ASSERT_TRUE(waitForRow(tmux, 25, step.told)) << tmux.capture();
        // The message must leave room for the help hint, however long it is.
        EXPECT_TRUE(contains(statusRow(tmux), "F1 = Help")) << tmux.capture();
    }
    // The messages alone would not prove the work: the new description and the size in front of
    // the placeholder text must be in the list too.
    EXPECT_TRUE(tmux.waitFor("New one")) << tmux.capture();
    EXPECT_TRUE(tmux.waitFor("640x480 <No description available>")) << tmux.capture();
    leaveUnsavedAndQuit(tmux);
}

// Each round starts with the bar on the area the last one opened, so the order of the cases is
// part of what they test.
TEST_F(EveryAnswer, TheSelectorFollowsTypedNumbersAndLetters) {
    const std::vector<AreaSpec> areas = {
        {"Uploads", 1, "C:\\FILES\\UP\\", "", 0, 0, 0},     {"Games", 5, "C:\\FILES\\GAMES\\", "", 0, 0, 0},
        utilities,                                            {"Graphics", 40, "C:\\FILES\\GFX\\", "", 0, 0, 0},
        {"Sounds", 41, "C:\\FILES\\SND\\", "", 0, 0, 0},
    };
    bbs.writeAreas(areas);
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    41 - Sounds")) << tmux.capture();
    // From 12 the next G is Graphics, 40. From there the search passes Sounds and comes round to
    // Games, 5. The "s" goes to 41, and the digits after it start a number of their own: 30 does
    // not exist, so the bar goes to 40. From 40 "u" comes round to 1.
    const struct {
        std::vector<std::string> typed;
        std::string opens;
    } cases[] = {
        {{"1", "2"}, "[ 12 - Utilities ]"},
        {{"g"}, "[ 40 - Graphics ]"},        // the next name with G after the bar
        {{"g"}, "[ 5 - Games ]"},            // round past the last
        {{"s", "3", "0"}, "[ 40 - Graphics ]"},  // no area 30: the first above
        {{"u"}, "[ 1 - Uploads ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        tmux.sendKeys(c.typed);
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitFor(c.opens)) << tmux.capture();
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(waitUntilGone(tmux, c.opens)) << tmux.capture();
        // Sounds is the last area in the list, so its line on screen means that the selector is
        // drawn again before the next letters are typed.
        ASSERT_TRUE(tmux.waitFor("    41 - Sounds")) << tmux.capture();
    }
    quitProgram(tmux);
}

TEST_F(EveryAnswer, TheReplaceQuestionShowsBothFiles) {
    writeUtilities();
    bbs.writeAreaFile(games, "A.ZIP", std::string(77, 'g'), testbbs::localNoon(1999, 12, 31));
    // This writes A.ZIP a second time, with the same size but a fixed date, so the question has a
    // known date to show.
    bbs.writeAreaFile(utilities, "A.ZIP", std::string(1000, 'a'), testbbs::localNoon(2027, 1, 2));
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor("[ Copy A.ZIP to ]")) << tmux.capture();
    // Down takes the chooser from area 12 to area 13, where a file of that name already lies.
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitFor("Replace it with the new file? [Y/n]")) << tmux.capture();
    const std::string screen = tmux.capture();
    // Dates are day, month and two-digit year, with a blank in front of a single digit: 2 January
    // 2027 is " 2- 1-27". The box borders in the text also check that both lines end in the same
    // column.
    EXPECT_TRUE(contains(screen, "\u2551 There now:           77 bytes 31-12-99 \u2551")) << screen;
    EXPECT_TRUE(contains(screen, "\u2551 Arriving:         1,000 bytes  2- 1-27 \u2551")) << screen;
    tmux.sendKeys({"n"});
    ASSERT_TRUE(waitForRow(tmux, 25, "A.ZIP not copied: area 13 keeps the file it had")) << tmux.capture();
    EXPECT_EQ(read(games, "A.ZIP"), std::string(77, 'g'));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
}

// The number of pages is read from the screen, not written here, so the help text may grow. It
// must only keep at least three pages, since the turns below go as far as page 3.
TEST_F(EveryAnswer, TheHelpViewerNumbersItsPagesAndTurnsBack) {
    writeUtilities();
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor(" page 1 of ")) << tmux.capture();
    // The topic's number of pages, as the frame gives it.
    const std::string frame = screenRow(tmux.capture(), 22);
    const std::size_t of = frame.find(" page 1 of ");
    ASSERT_NE(of, std::string::npos) << "on the box's bottom border\n" << tmux.capture();
    // " page 1 of " is 11 characters long, so the number starts 11 past the match. stoi stops at
    // the first character that is not a digit, which drops the rest of the border.
    const std::string pages = std::to_string(std::stoi(frame.substr(of + 11)));
    ASSERT_GE(std::stoi(pages), 3);
    // The blank behind the number belongs to the match: without it "of 1" would also be found in
    // "of 12".
    auto page = [&pages](int number) { return " page " + std::to_string(number) + " of " + pages + " "; };
    const struct {
        std::string key;
        // "x" stands for a key with no meaning of its own, which turns forward like Space. The
        // second Up finds page 1 on screen already; it is the Down after it, landing on page 2,
        // that shows the viewer stayed there.
        std::string page;
    } turns[] = {{"Space", page(2)}, {"x", page(3)},  {"PPage", page(2)},
                 {"Up", page(1)},    {"Up", page(1)}, {"Down", page(2)}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.key);
        tmux.sendKeys({turn.key});
        ASSERT_TRUE(tmux.waitFor(turn.page)) << tmux.capture();
    }
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, " of " + pages + " ")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
}

TEST_F(EveryAnswer, TheArchiveWindowHasItsHelpWritesDatesAsTheBrowserAndViewsAMemberOnEnter) {
    if (!testbbs::toolAvailable("zip")) GTEST_SKIP() << "zip needed";
    bbs.writeList(utilities, {"TOOL.ZIP      A tool"});
    // Both members are dated noon local time, which gives the 12:00 in the window, and one date
    // has single-digit day and month in each column.
    ASSERT_TRUE(testbbs::packZip(hostOf(utilities, "TOOL.ZIP"),
                                 {{"README.TXT", "read me\r\n", testbbs::localNoon(1996, 3, 1)},
                                  {"TOOL.EXE", "MZ", testbbs::localNoon(2027, 1, 2)}}));
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"a"});
    ASSERT_TRUE(tmux.waitFor("TOOL.ZIP: 2 members")) << tmux.capture();
    std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screen, " 1- 3-96 12:00 \u2551")) << screen;
    EXPECT_TRUE(contains(screen, " 2- 1-27 12:00 \u2551")) << screen;
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitFor("Archive window")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "Archive window")) << tmux.capture();
    ASSERT_TRUE(tmux.waitFor("TOOL.ZIP: 2 members")) << tmux.capture();
    // Enter shows the member under the bar in the viewer; Esc comes back.
    tmux.sendKeys({"Down", "Up", "Enter"});
    ASSERT_TRUE(tmux.waitFor("[ TOOL.ZIP: README.TXT ]")) << tmux.capture();
    EXPECT_TRUE(tmux.waitFor("read me")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("TOOL.ZIP: 2 members")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "TOOL.ZIP: 2 members")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
}

// Each key gets a program of its own, because each ends it. The exit code is that of a program
// ended by SIGINT, 128 + 2 = 130, for Esc and Q as for Ctrl-C.
TEST_F(EveryAnswer, ATooSmallTerminalEndsOnEscQOrCtrlCAndEveryWayOutRestoresTheTerminal) {
    writeUtilities();
    for (const std::string key : {"Escape", "q", "Q", "C-c"}) {
        SCOPED_TRACE(key);
        TmuxSession tmux(command(), bbs.runDirectory(), 70, 20);
        ASSERT_TRUE(tmux.waitFor("Brindlewicket needs 80 x 25 or more; this is 70 x 20.")) << tmux.capture();
        EXPECT_TRUE(tmux.waitFor("press Esc or Q to end")) << tmux.capture();
        tmux.sendKeys({key});
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
        EXPECT_FALSE(contains(tmux.capture(), "needs 80 x 25")) << "the terminal as it was\n" << tmux.capture();
    }
    // Ctrl-C in the browser with nothing to lose: the program's last screen
    // does not stay on the terminal.
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"C-c"});
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
    const std::string after = tmux.capture();
    // Only what the program wrote before it took the terminal (its banner).
    EXPECT_FALSE(contains(after, "\u2550")) << after;
    EXPECT_FALSE(contains(after, "[ 12 - Utilities ]")) << after;
}

// The same list is shown with and without the setting. The text on screen must be equal in both;
// only the colours may differ, and under the bar not even those.
TEST_F(EveryAnswer, WithShowAvatarTheColourCodesAreDrawnAsColoursAndTheBarKeepsItsOwn) {
    for (const bool showAvatar : {true, false}) {
        SCOPED_TRACE(showAvatar ? "ShowAvatar Yes" : "without ShowAvatar");
        bbs.writeSettings(showAvatar ? std::vector<std::string>{"ShowAvatar Yes"} : std::vector<std::string>{});
        // 0x16 0x01 is the AVATAR code that sets a colour, with the attribute in the byte after
        // it. 0x0E is yellow on black; in 0x1B the high digit 1 is the blue background and the low
        // digit B bright cyan.
        bbs.writeList(utilities, {"PLAIN.ZIP     Plain", "COLOR.ZIP     \x16\x01\x0E" "Yellow\x16\x01\x1B on blue"});
        bbs.writeAreaFile(utilities, "PLAIN.ZIP", "p");
        bbs.writeAreaFile(utilities, "COLOR.ZIP", "c");
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        ASSERT_TRUE(waitForRow(tmux, 4, "COLOR.ZIP")) << tmux.capture();
        // No code byte is drawn, either way.
        EXPECT_TRUE(contains(screenRow(tmux.capture(), 4), "Yellow on blue")) << tmux.capture();
        const std::string row = screenRow(tmux.capture(true), 4);
        const std::size_t yellow = row.find("Yellow");
        ASSERT_NE(yellow, std::string::npos) << row;
        // Bright yellow (93) before "Yellow", bright cyan on blue (96, 44) before " on blue".
        const std::string before = row.substr(0, yellow);
        const std::string between = row.substr(yellow, row.find(" on blue") - yellow);
        // Only the 16 bytes directly before the word are searched, so a yellow used further left
        // in the row is not taken for this one. The size is tested first because the unsigned
        // subtraction would wrap on a shorter text.
        const std::string justBefore = before.substr(before.size() > 16 ? before.size() - 16 : 0);
        EXPECT_EQ(contains(justBefore, "[93m"), showAvatar) << row;
        EXPECT_EQ(contains(between, "[96m") && contains(between, "[44m"), showAvatar) << row;
        // Under the bar the row is the bar's colours alone.
        tmux.sendKeys({"Down"});
        ASSERT_TRUE(waitForRow(tmux, 24, " 2/2 ")) << tmux.capture();
        const std::string barRow = screenRow(tmux.capture(true), 4);
        ASSERT_NE(barRow.find("COLOR.ZIP"), std::string::npos) << barRow;
        // The search starts at the file name, which leaves the border's colours to the left of it
        // out.
        EXPECT_FALSE(contains(barRow.substr(barRow.find("COLOR.ZIP")), "[93m")) << barRow;
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        quitProgram(tmux);
    }
}

// The terminal's character set is the locale's: CP437 text goes out in it
// where it has the character, as the nearest ASCII where it has none, and
// the frame and the descriptions' box characters go the same way. What the
// program writes is read back raw from script(1) between it and tmux.
TEST_F(EveryAnswer, TheTerminalIsWrittenInTheLocalesCharacterSet) {
    if (!testbbs::toolAvailable("script") || !testbbs::toolAvailable("localedef")) GTEST_SKIP() << "script, localedef";
    TempDir locales;
    // The locale is built into a temporary directory, so the test does not depend on which ones
    // the system has installed.
    if (!testbbs::runQuietly({"localedef", "-i", "fr_FR", "-f", "ISO-8859-1", locales.file("fr_FR.ISO-8859-1")},
                             locales.path()))
        GTEST_SKIP() << "no Latin-1 locale can be made here";
    // Cafe, Strasse and Espana with their own letters, then a single-line box.
    bbs.writeList(utilities, {"WORDS.TXT     Caf\x82 Stra\xE1" "e Espa\xA4" "a \xDA\xC4\xC4\xBF"});
    bbs.writeAreaFile(utilities, "WORDS.TXT", "w");
    // Latin-1 has the three letters but no box characters, so the box and the frame fall back to
    // ASCII in both cases. In C each character becomes one other, sharp s a single "s", which
    // keeps the columns in line.
    const struct {
        std::string locale;
        std::string written;  // the description as the terminal gets it
        std::string frame;    // the start of the frame's top border
    } cases[] = {
        {"fr_FR.ISO-8859-1", "Caf\xE9 Stra\xDF" "e Espa\xF1" "a +--+", "+====="},
        {"C", "Cafe Strase Espana +--+", "+====="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::string raw = bbs.runDirectory() + "/raw-" + c.locale;
        // LOCPATH leads the C library to the locale built above. The command is quoted as one word
        // because script hands it to a shell of its own, and -e makes script end with the
        // program's exit code.
        TmuxSession tmux("LOCPATH=" + shellQuote(locales.path()) + " LANG=" + c.locale + " LC_ALL=" + c.locale +
                             " exec script -q -e -c " + shellQuote(command()) + " " + shellQuote(raw),
                         bbs.runDirectory());
        openUtilities(tmux);
        ASSERT_TRUE(tmux.waitFor("WORDS.TXT")) << tmux.capture();
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        quitProgram(tmux);
        // Read after the program has quit, when script has finished its record.
        const std::string bytes = testbbs::readFile(raw);
        EXPECT_TRUE(contains(bytes, c.written)) << bytes;
        EXPECT_TRUE(contains(bytes, c.frame)) << bytes;
        EXPECT_FALSE(contains(bytes, "Caf?")) << bytes;
        // From where the screens start (the banner before them is standard
        // output's, UTF-8 as all of it), nothing but the set's own bytes.
        const std::size_t screens = bytes.find('\x1b');
        ASSERT_NE(screens, std::string::npos) << bytes;
        if (c.locale == "C") {
            // The cast matters where char is signed: 0xE9 would be negative there and pass as less
            // than 0x80.
            for (const char byte : bytes.substr(screens))
                EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "a byte past ASCII";
        }
    }
}

}  // namespace
}  // namespace bw::test
