// The browser's file operation commands through scripted keys on a test BBS:
// copy and move (singly and tagged) into another area, the FILE_ID.DIZ
// import, the picture size, the viewer and the archive shell, and adding the
// files that the list does not name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"
#include "support/recording_command_runner.h"
#include "platform/files.h"
#include "support/current_directory.h"
#include "testbbs/test_archives.h"
#include "ui/selector/area_selector.h"
#include "ui/interactive.h"
#include "ui/screen/popup.h"
#include "ui/screen/status_line.h"

namespace bw::ui::test {
namespace {

namespace fs = std::filesystem;

// What an added file is listed with when no FILE_ID.DIZ supplies a text. A picture's size goes in
// front of it, as in "64x48 <No description available>".
const std::string kNoDesc = "<No description available>";
// Joins the lines of one description in the table. In FILES.BBS the same break is a new line that
// begins with " >".
const std::string S(1, static_cast<char>(kLineSeparator));
// Sixty-four bytes that begin with the signature configureUnzip() registers, which is enough to be
// taken for a ZIP. There is no archive behind it, so it suits the recording runner and not a real
// unzip.
const std::string kZipBytes = std::string("PK\x03\x04", 4) + std::string(60, 'z');

using InDirectory = bw::test::CurrentDirectory;

// Sets up two areas, the fixture's own and "Archive" with number 20, and sends the commands'
// programs to a recording runner. A test writes the lists and files, queues the whole key script,
// runs the browser, and then checks the disk, the table and the screens recorded at each key.
class FileCommands : public CommandsTest {
protected:
    // The base class is complete before this list runs, so bbs can already name its run directory
    // here.
    FileCommands() : here(bbs.runDirectory()) {
        other.name = "Archive";
        other.number = 20;
        other.downloadPath = "C:\\FILES\\ARCH\\";
        // Only a pointer is stored. Tests that need the real command interpreter point it at a
        // ShellCommandRunner of their own before they run the browser.
        commands.target = &runner;
    }

    // SYSFILE.DAT with this area (position 1) and "Archive" (position 2), and this area's list.
    void writeAreas(const std::vector<std::string>& lines) {
        // The order gives the positions, so the numbers on the screen and the positions differ:
        // "Archive" is position 2 but area 20. A change to area or other, such as its flags, has
        // to be made before this call to reach SYSFILE.DAT.
        bbs.writeAreas({area, other});
        bbs.writeList(area, lines);
    }
    // The selector in destination mode opens on this area; the other one is a row below.
    void chooseOther() {
        keys.pushExtended(scan::Down);
        keys.push(key::Enter);
    }
    // No separator is added between directory and name, so downloadPath must keep its trailing
    // backslash.
    std::string otherHost(const std::string& name) const { return bbs.host(other.downloadPath) + name; }
    std::string otherList() const { return readHost(otherHost("FILES.BBS")); }
    bool inOther(const std::string& name) const { return ::access(otherHost(name).c_str(), F_OK) == 0; }

    // Files are matched by their first four bytes, the same ones kZipBytes starts with. Without
    // this row the import has no program for a ZIP.
    void configureUnzip() { app.settings.archivers[kRowUnzip] = {"unzip", "ZIP", std::string("PK\x03\x04", 4)}; }

    // A mark outside the working window, beside the title and clear of the
    // status row: only the main frame drawn with clearing takes it away.
    void putMark() {
        // Coordinates count from the window's corner, so the full screen is selected first to make
        // column 75 of row 1 the real one. The working window must be selected again afterwards,
        // since the browser draws into it.
        console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
        console.gotoXY(75, 1);
        console.write("MARK");
        selectWorkingWindow(console);
    }
    // The four letters written at column 75 end at column 78. The whole screen row is read, not
    // the working window, where the mark would not appear.
    static bool marked(const platform::Console& screen) { return screen.rowText(1, 75, 78) == "MARK"; }
    // The screen as it stood when the last key was read, not what is left after the browser ends.
    // With a closing Q it shows the result of the command before; with an answer to the save
    // question it shows that question's screen.
    const platform::Console& lastScreen() const { return keys.last(); }

    // Key reads at which the selector stood (its rows show the area numbers);
    // chooseOther() makes three: both halves of Down, and Enter.
    int selectorScreens() const {
        int count = 0;
        for (const auto& screen : keys.screens) {
            if (contains(windowLines(screen), "   20 - Archive")) ++count;
        }
        return count;
    }
    // Looks for the mark of a yes-or-no question such as the one Delete asks. The save question
    // after Q does not count: the move tests answer one and still expect false here.
    bool anyQuestion() const { return anyScreenShows("[y/N]"); }

    InDirectory here;
    testbbs::AreaSpec other;
    // Keeps each command line in commands instead of starting a program. A test's onRun may act
    // for the program, for example by writing a FILE_ID.DIZ into confinedTo.
    bw::test::RecordingCommandRunner runner;
};

// --- copy and move of the entry under the bar ---------------------------------

TEST_F(FileCommands, CopyPutsTheFileAndItsEntryIntoTheChosenArea) {
    // The " >" line belongs to FOO.ZIP, so the copy has to take both lines into the other list and
    // leave BAR.ZIP out.
    writeAreas({"FOO.ZIP       The foo", " >second line", "BAR.ZIP       The bar"});
    writeFile("FOO.ZIP", 100);
    writeFile("BAR.ZIP", 200);
    keys.push('c');
    chooseOther();
    keys.push('Q');
    browse();

    EXPECT_EQ(selectorScreens(), 3);
    EXPECT_EQ(readHost(otherHost("FOO.ZIP")), std::string(100, 'x'));
    // The copied file must carry the 1999 time given to the original, not the moment of copying,
    // because the file's time is the date a list shows.
    const auto copied = platform::statFile(otherHost("FOO.ZIP"));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->lastWrite, localNoon(1999, 12, 31));
    EXPECT_EQ(otherList(), crlf({"FOO.ZIP       The foo", " >second line"}));
    EXPECT_TRUE(onDisk("FOO.ZIP"));
    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP"}));
    EXPECT_FALSE(state->isChanged()) << "a copy leaves this list as it was";
    // The list is back on the screen after the selector.
    EXPECT_TRUE(contains(windowRow(lastScreen(), 1), "FOO.ZIP"));
    EXPECT_EQ(statusOf(lastScreen()), "FOO.ZIP copied to area 20");
}

// A move is a copy followed by a delete of the source and the removal of its entry. Unlike a copy
// it changes this area's list, so Q is followed by the save question.
TEST_F(FileCommands, MoveDeletesAndRemovesWithoutAsking) {
    writeAreas({"FOO.ZIP       The foo", "BAR.ZIP       The bar"});
    writeFile("FOO.ZIP", 100);
    writeFile("BAR.ZIP", 200);
    keys.push('m');
    chooseOther();
    keys.push('Q');
    // Saving is needed for the check of the list on disk below. It also makes this answer the last
    // key read, so the status text is looked for on all recorded screens and not on the last one.
    keys.push('y');
    browse();

    EXPECT_FALSE(anyQuestion()) << "the move's Delete asks nothing";
    EXPECT_FALSE(onDisk("FOO.ZIP"));
    EXPECT_EQ(readHost(otherHost("FOO.ZIP")), std::string(100, 'x'));
    EXPECT_EQ(otherList(), crlf({"FOO.ZIP       The foo"}));
    EXPECT_EQ(readHost(listHost()), crlf({"BAR.ZIP       The bar"}));
    EXPECT_TRUE(statusWasShown("FOO.ZIP moved to area 20"));
}

// Three ways to stop a move before its copy is made. In each the source, its entry and the
// destination must be exactly as before, and Q must find nothing to save.
TEST_F(FileCommands, AMoveThatWasNotMadeDeletesNothing) {
    enum class Answer { EscInSelector, CurrentArea, DeclineReplace };
    struct Case {
        const char* what;
        Answer answer;
        bool existsInOther;
        std::string status;  // what the status row says afterwards
    };
    const Case cases[] = {
        {"Esc in the selector", Answer::EscInSelector, false, ""},
        {"the current area chosen", Answer::CurrentArea, false, ""},
        {"the replacement declined", Answer::DeclineReplace, true, "FOO.ZIP not moved: area 20 keeps the file it had"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away what the previous case left in the destination. It has to come before
        // writeAreas(), which provides the directory again; removed after that call, as in
        // AFailedMoveIsToldOverTheList, the directory stays away and the copy fails.
        fs::remove_all(bbs.host(other.downloadPath));
        writeAreas({"FOO.ZIP       The foo"});
        writeFile("FOO.ZIP", 100);
        if (c.existsInOther) testbbs::writeFile(otherHost("FOO.ZIP"), "theirs");
        // Recorded screens pile up over the cases, so the old ones are dropped before this case's
        // keys are read.
        keys.screens.clear();
        keys.push('M');
        switch (c.answer) {
            case Answer::EscInSelector:
                keys.push(key::Esc);
                break;
            case Answer::CurrentArea:
                keys.push(key::Enter);   // the selector opens on this area
                keys.push('x');  // the "You can't move" box waits for a key
                break;
            case Answer::DeclineReplace:
                chooseOther();
                keys.push('n');
                break;
        }
        keys.push('Q');
        browse();

        EXPECT_TRUE(onDisk("FOO.ZIP"));
        EXPECT_EQ(names(), std::vector<std::string>{"FOO.ZIP"});
        EXPECT_FALSE(state->isChanged());
        EXPECT_EQ(otherList(), "<none>");
        // A declined replacement leaves the other area's own bytes in place; in the other two
        // cases no file may have appeared at all.
        EXPECT_EQ(readHost(otherHost("FOO.ZIP")), c.existsInOther ? "theirs" : "<none>");
        EXPECT_EQ(statusOf(lastScreen()), c.status);
    }
}

// A copy that cannot be made is told over this area's list, not over the
// selector the destination was chosen in.
TEST_F(FileCommands, AFailedMoveIsToldOverTheList) {
    writeAreas({"FOO.ZIP       The foo", "BAR.ZIP       The bar"});
    writeFile("FOO.ZIP", 100);
    writeFile("BAR.ZIP", 200);
    // SYSFILE.DAT still names the directory, so the selector offers the area as usual and only the
    // copy itself fails.
    fs::remove_all(bbs.host(other.downloadPath));
    keys.push('m');
    chooseOther();
    keys.push(' ');  // the failure's message
    keys.push('Q');
    browse();

    // Rows 1 and 2 of the same screen must show this area's entries. That proves the list was
    // drawn again before the message, and not merely after it was dismissed.
    const platform::Console* told = screenWith("Unable to move FOO.ZIP.");
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(contains(windowRow(*told, 1), "FOO.ZIP")) << windowLines(*told);
    EXPECT_TRUE(contains(windowRow(*told, 2), "BAR.ZIP")) << windowLines(*told);
    EXPECT_FALSE(contains(windowLines(*told), "20 - Archive")) << windowLines(*told);
    EXPECT_TRUE(onDisk("FOO.ZIP"));
    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP"}));
}

// A copy made whose source cannot then be deleted is no move: the box says
// why, the entry stays, and the status row tells what became of the files.
TEST_F(FileCommands, AMoveWhoseSourceCannotBeDeletedIsToldAsACopy) {
    // The two cases differ in their counts: M copies the one file under the bar, while Alt-T tags
    // both, so Alt-M copies two and moves none.
    struct Case {
        const char* what;
        bool tagged;
        std::string status;
    };
    const Case cases[] = {
        {"M", false, "FOO.ZIP copied to area 20 but not deleted here"},
        {"Alt-M", true, "No file moved to area 20; 2 copied only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(bbs.host(other.downloadPath));
        writeAreas({"FOO.ZIP       The foo", "BAR.ZIP       The bar"});
        writeFile("FOO.ZIP", 100);
        writeFile("BAR.ZIP", 200);
        // The child below gives up its privileges, so it needs access to the test tree before it
        // can open the area at all.
        openTreeToOthers();
        // This area's directory stays root's; the destination takes anyone's files.
        ::chmod(bbs.host(other.downloadPath).c_str(), 0777);
        // Removing a file takes write permission on its directory, and root is not held to that,
        // so the browser runs as an unprivileged user. It runs in a child process, whose table and
        // key record are lost to this one; what is to be checked comes back as text.
        const std::string report = inChild(
            [this, &c] {
                if (c.tagged) {
                    keys.pushExtended(scan::AltT);
                    keys.pushExtended(scan::AltM);
                } else {
                    keys.push('M');
                }
                chooseOther();
                keys.push(' ');  // the box: the delete was refused
                keys.push('Q');
                open();
                runBrowserLoop(*state);
                std::string text = "status:" + statusOf(keys.last()) + "\nnames:";
                for (const auto& name : names()) text += name + ",";
                return text;
            },
            {.unprivileged = true});
        if (report == "SKIP") GTEST_SKIP() << "cannot run as an unprivileged user";
        EXPECT_TRUE(contains(report, "status:" + c.status + "\n")) << report;
        EXPECT_TRUE(contains(report, "names:FOO.ZIP,BAR.ZIP,")) << report;
        // The disk is shared with the child, so the files themselves can be checked from here: the
        // source is still there and the copy is too.
        EXPECT_TRUE(onDisk("FOO.ZIP"));
        EXPECT_TRUE(inOther("FOO.ZIP"));
    }
}

// A viewer, a shell and an unpacker are all configured, so when nothing runs the reason is the
// entry and not a missing setting.
TEST_F(FileCommands, EntriesWithoutAFileLeaveTheFileCommandsAlone) {
    app.settings.jpgView = "view";
    app.settings.archiveShell = "shell";
    configureUnzip();
    // A comment, a blank entry and an off-line file.
    writeAreas({" -- comment --", "", "GONE.ZIP      Not here"});
    struct Case {
        int row;
        char key;
        bool opensSelector;  // copy and move need only a name
    };
    // Rows 1 and 2 have no name and stop every command. Row 3 has a name but no file, so copying
    // gets as far as the destination question and the commands that must read the file do not.
    const Case cases[] = {
        {1, 'C', false}, {1, 'M', false}, {1, 'I', false}, {1, 'P', false}, {1, 'V', false}, {1, 'A', false},
        {2, 'C', false}, {2, 'M', false}, {2, 'I', false}, {2, 'P', false}, {2, 'V', false}, {2, 'A', false},
        {3, 'I', false}, {3, 'P', false}, {3, 'V', false}, {3, 'A', false}, {3, 'C', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + ", key " + c.key);
        keys.screens.clear();
        runner.commands.clear();
        // The bar starts on row 1, so row 3 takes two presses.
        for (int i = 1; i < c.row; ++i) keys.pushExtended(scan::Down);
        keys.push(c.key);
        if (c.opensSelector) keys.push(key::Esc);
        keys.push('Q');
        browse();
        // One key, the Esc, is read in the selector when it opens, hence one screen and not the
        // three of chooseOther().
        EXPECT_EQ(selectorScreens(), c.opensSelector ? 1 : 0);
        EXPECT_TRUE(runner.commands.empty());
        EXPECT_EQ(names(), (std::vector<std::string>{"", "", "GONE.ZIP"}));
        EXPECT_EQ(app.table[2].description, "Not here");
    }
}

// --- copy and move of the tagged files ----------------------------------------

class TaggedTransfers : public FileCommands {
protected:
    // ONE, TWO and THREE tagged with Alt-T, FOUR left untagged, and a comment.
    void writeFour() {
        // Table positions are 0 for ONE, 1 for the comment, 2 for TWO, 3 for THREE and 4 for FOUR;
        // tags() and app.table are indexed by these.
        writeAreas({"ONE.ZIP       First", " -- comment --", "TWO.ZIP       Second", "THREE.ZIP     Third",
                    "FOUR.ZIP      Fourth"});
        writeFile("ONE.ZIP", 1);
        writeFile("TWO.ZIP", 2);
        writeFile("THREE.ZIP", 3);
        writeFile("FOUR.ZIP", 4);
    }
    void tagThree() {
        // Tags the four files and passes over the comment, which has none. After FOUR.ZIP is
        // untagged the tags read true, false, true, true, false, and the bar is left on FOUR.ZIP.
        keys.pushExtended(scan::AltT);
        // FOUR.ZIP untagged again: End puts the bar on it.
        keys.pushExtended(scan::End);
        keys.push(' ');
    }
    std::vector<bool> tags() const {
        std::vector<bool> result;
        // state->last is the position of the last entry, not a count, so the loop includes it.
        for (int position = 0; position <= state->last; ++position) result.push_back(app.table[position].tagged());
        return result;
    }
};

// The walk removes entries from the table while it goes through it, and must still reach each
// tagged one. The untagged comment between ONE and TWO and the untagged FOUR.ZIP are what remains.
TEST_F(TaggedTransfers, MoveTaggedAsksOnceThenDeletesAndRemovesEveryOne) {
    writeFour();
    tagThree();
    keys.pushExtended(scan::AltM);
    chooseOther();
    keys.push('Q');
    keys.push('y');
    browse();

    // Three key reads are one visit to the selector; a question for each file would make nine.
    EXPECT_EQ(selectorScreens(), 3) << "one destination question for the three";
    EXPECT_FALSE(anyQuestion());
    for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP"}) {
        EXPECT_FALSE(onDisk(name)) << name;
        EXPECT_TRUE(inOther(name)) << name;
    }
    EXPECT_TRUE(onDisk("FOUR.ZIP"));
    EXPECT_EQ(otherList(), crlf({"ONE.ZIP       First", "TWO.ZIP       Second", "THREE.ZIP     Third"}));
    EXPECT_EQ(readHost(listHost()), crlf({" -- comment --", "FOUR.ZIP      Fourth"}));
    EXPECT_TRUE(statusWasShown("3 files moved to area 20"));
}

TEST_F(TaggedTransfers, MoveTaggedKeepsATaggedCommentThatNoCopyTook) {
    writeFour();
    // Space tags the entry and steps to the next, so two presses tag positions 0 and 1.
    keys.push(' ');  // ONE.ZIP
    keys.push(' ');  // the comment
    keys.pushExtended(scan::AltM);
    chooseOther();
    keys.push('Q');
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"", "TWO.ZIP", "THREE.ZIP", "FOUR.ZIP"}));
    // Only entries whose file was copied may be removed. The comment was tagged but has no file,
    // and removing it would lose its text, since the destination did not receive it.
    EXPECT_EQ(app.table[0].description, "-- comment --");
    EXPECT_EQ(otherList(), crlf({"ONE.ZIP       First"}));
}

TEST_F(TaggedTransfers, MoveTaggedSparesTheFileWhoseReplacementWasDeclined) {
    writeFour();
    // Put there after writeFour(), so the destination holds a file of this name before the walk
    // reaches it and the replacement question comes up for TWO.ZIP alone.
    testbbs::writeFile(otherHost("TWO.ZIP"), "theirs");
    tagThree();
    keys.pushExtended(scan::AltM);
    chooseOther();
    keys.push('n');  // do not replace TWO.ZIP
    keys.push('Q');
    keys.push('n');
    browse();

    EXPECT_EQ(names(), (std::vector<std::string>{"", "TWO.ZIP", "FOUR.ZIP"}));
    // Three entries are left: the comment, TWO and FOUR. TWO.ZIP has lost its tag although it
    // stayed, so a second Alt-M would not ask about it again.
    EXPECT_EQ(tags(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(onDisk("ONE.ZIP"));
    EXPECT_TRUE(onDisk("TWO.ZIP"));
    EXPECT_FALSE(onDisk("THREE.ZIP"));
    EXPECT_EQ(readHost(otherHost("TWO.ZIP")), "theirs");
    // A file that was not replaced gets no entry in the other list either; the walk goes on to
    // THREE.ZIP after the refusal.
    EXPECT_EQ(otherList(), crlf({"ONE.ZIP       First", "THREE.ZIP     Third"}));
}

// One Esc must answer for all three tagged files. If the walk asked again for the next file, that
// question would take the Q.
TEST_F(TaggedTransfers, ACancelledDestinationEndsTheWalkWithNothingDone) {
    for (const int scanCode : {scan::AltM, scan::AltC}) {
        SCOPED_TRACE(scanCode == scan::AltM ? "Alt-M" : "Alt-C");
        writeFour();
        tagThree();
        keys.pushExtended(scanCode);
        keys.push(key::Esc);
        keys.push('Q');
        browse();
        // Unlike a declined replacement, a cancelled destination keeps the tags, so the same
        // command can be given again.
        EXPECT_EQ(tags(), (std::vector<bool>{true, false, true, true, false}));
        EXPECT_EQ(names().size(), 5u);
        EXPECT_TRUE(onDisk("ONE.ZIP"));
        EXPECT_FALSE(state->isChanged());
        EXPECT_EQ(otherList(), "<none>");
    }
}

TEST_F(TaggedTransfers, CopyTaggedUntagsEachCopiedEntry) {
    writeFour();
    testbbs::writeFile(otherHost("TWO.ZIP"), "theirs");
    tagThree();
    keys.pushExtended(scan::AltC);
    chooseOther();
    keys.push('n');  // TWO.ZIP refused: untagged all the same
    keys.push('Q');
    browse();

    EXPECT_EQ(tags(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(names().size(), 5u);
    for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP", "FOUR.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
    EXPECT_EQ(otherList(), crlf({"ONE.ZIP       First", "THREE.ZIP     Third"}));
    EXPECT_FALSE(state->isChanged());
    // The three tagged files are divided between the two numbers: ONE and THREE copied, TWO not
    // replaced.
    EXPECT_EQ(statusOf(lastScreen()), "2 files copied to area 20; 1 not replaced");
}

// --- CD-ROM areas ---------------------------------------------------------------

class CdRomTransfers : public TaggedTransfers {
protected:
    // Whether the destination chooser's header (screen row 2) read `header` at some key.
    bool chooserHeaded(const std::string& header) const {
        // The header lies outside the working window, so the whole screen row is read and not the
        // window's lines.
        for (const auto& screen : keys.screens) {
            if (contains(screen.rowText(2, 1, 80), header)) return true;
        }
        return false;
    }
    // Whether any screen presented, between keys too, showed `text` in the window.
    bool everShown(const std::string& text) const {
        // A progress box comes and goes while no key is awaited. keys.screens holds only the
        // screens at key reads and would miss it.
        for (const auto& screen : keys.shown) {
            if (contains(windowLines(screen), text)) return true;
        }
        return false;
    }
    // Both recordings are emptied and the destination removed before writeFour(), which writes the
    // areas with their present flags and provides the directory again. The flags must therefore be
    // set before the first call.
    void startCase() {
        keys.screens.clear();
        keys.shown.clear();
        fs::remove_all(bbs.host(other.downloadPath));
        writeFour();
    }
};

// Nothing on a CD-ROM area is deleted: M and Alt-M copy, the chooser and the
// progress box say copy, and the list stays whole.
TEST_F(CdRomTransfers, AMoveOffACdRomAreaIsACopyThatSaysSo) {
    // Marks the source area as a CD-ROM. It is set once before the loop because startCase() writes
    // it to SYSFILE.DAT for each case.
    area.flags = 1;
    struct Case {
        const char* what;
        bool tagged;
        std::string header, status, destinationList;
    };
    const Case cases[] = {
        {"M", false, "[ Copy ONE.ZIP to (a CD-ROM area keeps its files) ]",
         "ONE.ZIP copied to area 20; a CD-ROM area keeps its files", crlf({"ONE.ZIP       First"})},
        {"Alt-M", true, "[ Copy 3 tagged files to (a CD-ROM area keeps its files) ]",
         "3 files copied to area 20; a CD-ROM area keeps its files",
         crlf({"ONE.ZIP       First", "TWO.ZIP       Second", "THREE.ZIP     Third"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        if (c.tagged) {
            tagThree();
            keys.pushExtended(scan::Home);
            keys.pushExtended(scan::AltM);
        } else {
            keys.push('M');
        }
        chooseOther();
        keys.push('Q');  // nothing changed: no save question
        browse();

        EXPECT_TRUE(chooserHeaded(c.header));
        EXPECT_TRUE(everShown("is being copied.")) << "the progress box says copy";
        // Both texts are checked over all presented screens, since a box that said "moved" at any
        // moment would tell of a deletion that does not happen.
        EXPECT_FALSE(everShown("is being moved."));
        EXPECT_EQ(statusOf(lastScreen()), c.status);
        EXPECT_EQ(otherList(), c.destinationList);
        for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP", "FOUR.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
        EXPECT_EQ(names().size(), 5u);
        EXPECT_EQ(tags(), std::vector<bool>(5, false)) << "each copied file untagged, as a copy does";
        EXPECT_FALSE(state->isChanged());
        // The list on disk is compared as well as the table, so a save made without a question
        // would be noticed.
        EXPECT_EQ(readHost(listHost()), crlf({"ONE.ZIP       First", " -- comment --", "TWO.ZIP       Second",
                                              "THREE.ZIP     Third", "FOUR.ZIP      Fourth"}));
    }
}

// A CD-ROM destination takes nothing, as before, and now says so; a refused
// file is untagged and a batch goes on to the end without a question.
TEST_F(CdRomTransfers, ACopyOrMoveIntoACdRomAreaIsRefusedAndTold) {
    // This time the destination is the CD-ROM; the source is an ordinary area, from which a move
    // could delete.
    other.flags = 1;
    // A case uses either scanCode or key, as tagged decides, and the other stays 0 and is never
    // sent.
    struct Case {
        const char* what;
        bool tagged;
        int scanCode;  // for a tagged walk
        char key;      // for a single file
        std::string status;
    };
    const Case cases[] = {
        {"C", false, 0, 'C', "ONE.ZIP not copied: area 20 lies on a CD-ROM"},
        {"M", false, 0, 'M', "ONE.ZIP not moved: area 20 lies on a CD-ROM"},
        {"Alt-C", true, scan::AltC, 0, "3 files not copied: area 20 lies on a CD-ROM"},
        {"Alt-M", true, scan::AltM, 0, "3 files not moved: area 20 lies on a CD-ROM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        if (c.tagged) {
            tagThree();
            keys.pushExtended(c.scanCode);
        } else {
            keys.push(c.key);
        }
        chooseOther();
        keys.push('Q');
        browse();

        EXPECT_EQ(statusOf(lastScreen()), c.status);
        EXPECT_EQ(selectorScreens(), 3) << "one destination question";
        EXPECT_FALSE(anyQuestion());
        // Matches both "is being copied." and "is being moved.": the refusal comes before any
        // progress box is put up.
        EXPECT_FALSE(everShown("is being"));
        EXPECT_EQ(otherList(), "<none>");
        for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP"}) {
            EXPECT_TRUE(onDisk(name)) << name;
            EXPECT_FALSE(inOther(name)) << name;
        }
        EXPECT_EQ(names().size(), 5u);
        // The refused files lose their tags just as copied ones do, so repeating the command does
        // not repeat the refusal for them.
        EXPECT_EQ(tags(), std::vector<bool>(5, false));
        EXPECT_FALSE(state->isChanged());
    }
}

// --- SYSFILE.DAT gone when the destination is asked ---------------------------

TEST_F(FileCommands, AMissingAreaFileEndsTheBrowserAtOnce) {
    // Both letter keys and Alt codes are in the table because they are pushed differently: a plain
    // key is one read, an extended one is two.
    struct Case {
        const char* what;
        bool extended;
        int code;
    };
    const Case cases[] = {
        {"C", false, 'C'}, {"M", false, 'M'}, {"Alt-C", true, scan::AltC}, {"Alt-M", true, scan::AltM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAreas({"FOO.ZIP       The foo"});
        writeFile("FOO.ZIP", 100);
        // The area is opened while SYSFILE.DAT still exists. Removing it only afterwards makes the
        // destination question the first step to miss it.
        open();
        fs::remove(bbs.host("C:\\LORA\\SYSFILE.DAT"));
        // Nothing more is read after the command: no save question, no redraw.
        if (c.extended) {
            keys.push(' ');  // the walks need a tagged file
            keys.pushExtended(c.code);
        } else {
            keys.push(c.code);
        }
        run();
        EXPECT_TRUE(state->leave);
        EXPECT_TRUE(state->areaFileMissing);
        EXPECT_TRUE(onDisk("FOO.ZIP"));
        // The live console is read here, not a recorded screen, because the message is written
        // after the last key was taken.
        EXPECT_EQ(windowRow(console, 1), "Unable to find the file-area description of LoraBBS!");
        EXPECT_EQ(windowRow(console, 3), "Exiting with error-level 1...");
    }
}

// The device removes SYSFILE.DAT just before the browser's first key is read.
class VanishingAreaFile : public ScreenRecorder {
public:
    std::function<void()> beforeRead;
    int readKey() override {
        // The hook runs before the base class hands out the key, so whatever it changes on disk is
        // in force when the program acts on that key.
        if (beforeRead) beforeRead();
        return ScreenRecorder::readKey();
    }
};

TEST_F(FileCommands, AMissingAreaFileMakesTheInteractiveRunEndWithOne) {
    writeAreas({"FOO.ZIP       The foo"});
    writeFile("FOO.ZIP", 100);
    VanishingAreaFile device;
    console.attach(&device);
    int reads = 0;
    device.beforeRead = [&] {
        // The first read is the Enter that opens the area and the second is the browser's 'c'.
        // Removing the file any earlier would leave the selector without its areas.
        if (++reads == 2) fs::remove(bbs.host("C:\\LORA\\SYSFILE.DAT"));
    };
    device.push(key::Enter);   // the selector opens the area
    device.push('c');  // the browser's copy asks for a destination
    // The return value is the error level the last line of the screen announces.
    EXPECT_EQ(runInteractive(session), 1);
    // Both keys were used up, and none was left over or wanted beyond them.
    EXPECT_TRUE(device.empty());
    EXPECT_EQ(windowRow(console, 3), "Exiting with error-level 1...");
}

// --- FILE_ID.DIZ ---------------------------------------------------------------

class Imports : public FileCommands {
protected:
    // Prepares a stand-by for the unpacker: whichever archive the command line names, a
    // FILE_ID.DIZ naming that archive appears in the runner's directory. A command that names none
    // of the three produces no file.
    Imports() {
        configureUnzip();
        // Each archive's FILE_ID.DIZ says where it came from.
        runner.onRun = [this](const std::string& command) {
            for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
                if (contains(command, name)) {
                    testbbs::writeFile(runner.confinedTo + "/FILE_ID.DIZ",
                                       std::string("From ") + name + "\r\nSecond line\r\n");
                }
            }
            // No key is read while a program runs, so the screen of that moment has to be copied
            // here to be seen later.
            shownWhileRunning.push_back(console);
        };
    }
    std::vector<platform::Console> shownWhileRunning;
};

TEST_F(Imports, ImportStoresTheNewDescriptionAndRedrawsTheFrame) {
    writeAreas({"A.ZIP         Old text"});
    bbs.writeAreaFile(area, "A.ZIP", kZipBytes);
    open();
    putMark();
    // The browser itself hides the cursor, so it is shown on purpose here; finding it hidden after
    // the run proves the import hid it again.
    console.setCursorShape(platform::CursorShape::Normal);
    keys.push('i');
    keys.push('Q');
    keys.push('n');
    run();
    EXPECT_EQ(console.cursorShape(), platform::CursorShape::None);

    // The two CRLF lines become one description with a separator between them, and the line end
    // after the last one adds nothing.
    EXPECT_EQ(app.table[0].description, "From A.ZIP" + S + "Second line");
    EXPECT_TRUE(state->isChanged());
    ASSERT_EQ(runner.commands.size(), 1u);
    // rfind() with position 0 can match only at the beginning, so this tests how the command
    // starts.
    EXPECT_EQ(runner.commands[0].rfind("unzip -e ", 0), 0u) << runner.commands[0];
    ASSERT_EQ(shownWhileRunning.size(), 1u);
    EXPECT_TRUE(popupAt(shownWhileRunning[0], 20, 10, {"\xBA Reading FILE_ID.DIZ from A.ZIP        \xBA"}));
    EXPECT_FALSE(marked(lastScreen()));
    // Columns 4 to 24 hold the first 21 characters of the title, which shows that the frame was
    // drawn again and not just cleared.
    EXPECT_EQ(lastScreen().rowText(1, 4, 24), "Brindlewicket version");
    EXPECT_FALSE(contains(windowLines(lastScreen()), "Reading FILE_ID.DIZ"));
}

TEST_F(Imports, AnImportThatBringsTheSameTextChangesNothing) {
    // Replaces the hook from the constructor, so shownWhileRunning stays empty in this test.
    runner.onRun = [this](const std::string&) {
        testbbs::writeFile(runner.confinedTo + "/FILE_ID.DIZ", "Same text\r\n");
    };
    writeAreas({"A.ZIP         Same text"});
    bbs.writeAreaFile(area, "A.ZIP", kZipBytes);
    open();
    putMark();
    keys.push('I');
    // No answer follows the Q. Were the list counted as changed, the save question would find the
    // script empty.
    keys.push('Q');
    run();
    EXPECT_EQ(runner.commands.size(), 1u);
    EXPECT_FALSE(state->isChanged());
    EXPECT_FALSE(marked(lastScreen())) << "the archiver may have written on the screen";
}

TEST_F(Imports, ImportTaggedUntagsWhatChangedAndRedrawsOnlyAfterAChange) {
    // One entry for each outcome: an archive on disk, a file that is not an archive, an archive
    // that is off-line, and an archive that is not tagged.
    writeAreas({"A.ZIP         Old", "NOTE.TXT      A text", "C.ZIP         Off-line", "B.ZIP         Untagged"});
    bbs.writeAreaFile(area, "A.ZIP", kZipBytes);
    bbs.writeAreaFile(area, "NOTE.TXT", "just text");
    bbs.writeAreaFile(area, "B.ZIP", kZipBytes);
    open();
    putMark();
    // Tags the first three entries, as each press also moves the bar down; B.ZIP is left alone
    // although it could be imported.
    for (int i = 0; i < 3; ++i) keys.push(' ');
    keys.pushExtended(scan::AltI);
    keys.push('Q');
    keys.push('n');
    run();

    ASSERT_EQ(runner.commands.size(), 1u) << "only A.ZIP is an archive on disk among the tagged";
    EXPECT_EQ(app.table[0].description, "From A.ZIP" + S + "Second line");
    EXPECT_FALSE(app.table[0].tagged());
    // Entries that brought no new text keep their tags, so what the import passed over can still
    // be seen in the list.
    EXPECT_TRUE(app.table[1].tagged());
    EXPECT_TRUE(app.table[2].tagged());
    EXPECT_EQ(app.table[3].description, "Untagged");
    EXPECT_FALSE(marked(lastScreen()));
}

TEST_F(Imports, ImportTaggedWithoutAChangeLeavesTheFrame) {
    writeAreas({"NOTE.TXT      A text"});
    bbs.writeAreaFile(area, "NOTE.TXT", "just text");
    open();
    putMark();
    keys.push(' ');
    keys.pushExtended(scan::AltI);
    keys.push('Q');
    run();
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_TRUE(app.table[0].tagged());
    // No archiver was started, so nothing can have written on the screen and the frame is left as
    // it was, unlike in the same-text import above.
    EXPECT_TRUE(marked(lastScreen()));
}

TEST_F(FileCommands, ImportRunsTheRealArchiversOnZipAndArj) {
    if (!testbbs::toolAvailable("zip") || !testbbs::toolAvailable("unzip") || !testbbs::toolAvailable("arj"))
        GTEST_SKIP() << "zip, unzip or arj is not installed";
    configureUnzip();
    // The two-byte signature leads TOOL.ARJ to this row, while the four-byte one leads TOOL.ZIP to
    // unzip's.
    app.settings.archivers[kRowArj] = {"arj", "ARJ", "\x60\xEA"};
    platform::ShellCommandRunner shell;
    // From here the commands really run, so the archives have to be real ones made by the packers
    // below.
    commands.target = &shell;
    // The bytes above 127 must come through both archivers and the import unchanged. The space
    // after the first \xB3 also ends the escape, which would otherwise swallow any hex digits that
    // followed.
    const std::string diz = "Super Tool 1.0\r\n\xB3 Does things \xB3\r\n";
    ASSERT_TRUE(testbbs::packZip(areaHost("TOOL.ZIP"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", diz}}));
    ASSERT_TRUE(testbbs::packArj(areaHost("TOOL.ARJ"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", diz}}));
    writeAreas({"TOOL.ZIP      Old", "TOOL.ARJ      Old"});
    keys.push('i');
    keys.pushExtended(scan::Down);
    keys.push('i');
    keys.push('Q');
    keys.push('n');
    browse();
    const std::string imported = "Super Tool 1.0" + S + "\xB3 Does things \xB3";
    for (int position : {0, 1}) EXPECT_EQ(app.table[position].description, imported) << position;
    // The run directory is the one the fixture works in. Neither the extracted text nor the
    // program packed beside it may be left there.
    EXPECT_FALSE(fs::exists(bbs.runDirectory() + "/FILE_ID.DIZ"));
    EXPECT_FALSE(fs::exists(bbs.runDirectory() + "/TOOL.EXE"));
}

// --- picture sizes, viewer, archive shell --------------------------------------

class Pictures : public FileCommands {
protected:
    void SetUp() override {
        // The first picture also tells whether an encoder is there at all. Skipping in SetUp()
        // keeps the test body from running, and once this one has succeeded the second must
        // succeed too.
        if (!testbbs::writeJpeg(areaHost("SUNSET.JPG"), 640, 480)) GTEST_SKIP() << "no JPEG encoder";
        ASSERT_TRUE(testbbs::writeJpeg(areaHost("SMALL.JPG"), 32, 24));
        bbs.writeAreaFile(area, "NOTE.TXT", "just text");
    }
};

TEST_F(Pictures, PictureSizeGoesInFrontOfThePictureOnly) {
    writeAreas({"SUNSET.JPG    Sunset", "NOTE.TXT      A text", "GONE.JPG      Off-line"});
    open();
    putMark();
    // Small and capital letters give the same command; the second press, on NOTE.TXT, uses the
    // capital.
    keys.push('p');
    keys.pushExtended(scan::Down);
    keys.push('P');
    keys.push('Q');
    keys.push('n');
    run();
    // The size is width by height and a space, with the old text kept behind it.
    EXPECT_EQ(app.table[0].description, "640x480 Sunset");
    EXPECT_EQ(app.table[1].description, "A text");
    EXPECT_TRUE(marked(lastScreen())) << "no frame redraw for P";
}

TEST_F(Pictures, PictureSizeOfANonPictureChangesNothing) {
    // Two different reasons to do nothing: NOTE.TXT exists but is no JPEG, and GONE.JPG has the
    // right name but no file.
    writeAreas({"NOTE.TXT      A text", "GONE.JPG      Off-line"});
    keys.push('P');
    keys.pushExtended(scan::Down);
    keys.push('P');
    keys.push('Q');  // no save question: nothing changed
    browse();
    EXPECT_EQ(app.table[0].description, "A text");
    EXPECT_EQ(app.table[1].description, "Off-line");
    EXPECT_FALSE(state->isChanged());
}

TEST_F(Pictures, PictureSizeOfTaggedUntagsWhatChanged) {
    writeAreas({"SUNSET.JPG    Sunset", "NOTE.TXT      A text", " -- comment --", "SMALL.JPG     Untagged"});
    // Tags SUNSET.JPG, NOTE.TXT and the comment. SMALL.JPG is a readable picture too, so its
    // unchanged text shows that the walk takes tagged entries only.
    for (int i = 0; i < 3; ++i) keys.push(' ');
    keys.pushExtended(scan::AltP);
    keys.push('Q');
    keys.push('n');
    browse();
    EXPECT_EQ(app.table[0].description, "640x480 Sunset");
    EXPECT_FALSE(app.table[0].tagged());
    EXPECT_EQ(app.table[1].description, "A text");
    // As with the tagged import, a tag goes only where the description changed.
    EXPECT_TRUE(app.table[1].tagged());
    EXPECT_EQ(app.table[2].description, "-- comment --");
    EXPECT_TRUE(app.table[2].tagged());
    EXPECT_EQ(app.table[3].description, "Untagged");
    EXPECT_TRUE(state->isChanged());
}

// What decides the redraw is whether the program is configured, not whether it was started. V on
// NOTE.TXT starts nothing and still redraws, while V with no viewer set leaves the frame and the
// cursor alone.
TEST_F(Pictures, ViewerAndArchiveShellRunOnTheirFilesAndTheFrameIsRedrawn) {
    app.settings.archivers[kRowZip] = {"zip", "ZIP", std::string("PK\x03\x04", 4)};
    bbs.writeAreaFile(area, "TOOL.ZIP", kZipBytes);
    writeAreas({"SUNSET.JPG    Sunset", "TOOL.ZIP      A tool", "NOTE.TXT      A text"});
    struct Case {
        const char* what;
        std::string jpgView, archiveShell;
        int row;
        char key;
        std::string command;  // empty: nothing runs
        bool redraw;
        std::string told;     // the status row afterwards
    };
    // The expected command is the setting, a space and the file's quoted host path. The quoting
    // comes from the same helper, so odd characters in the test directory do not matter.
    const std::string sunset = platform::shellQuote(areaHost("SUNSET.JPG"));
    const std::string tool = platform::shellQuote(areaHost("TOOL.ZIP"));
    const Case cases[] = {
        {"V on a picture", "view", "shell", 1, 'v', "view " + sunset, true, ""},
        {"V without JPG-View", "", "shell", 1, 'V', "", false, "No picture viewer is configured: JPG-View is not set"},
        {"V on a text file", "view", "shell", 3, 'V', "", true, "NOTE.TXT is not a JPEG picture: no viewer for it"},
        {"A on a ZIP", "view", "shell", 2, 'a', "shell " + tool, true, ""},
        // Without ArchiveShell an archive opens in the program's own window
        // (tests of their own).
        {"A without ArchiveShell on a picture", "view", "", 1, 'A', "", false,
         "SUNSET.JPG is not an archive this program knows"},
        {"A on a picture", "view", "shell", 1, 'A', "", true, "SUNSET.JPG is not an archive this program knows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.settings.jpgView = c.jpgView;
        app.settings.archiveShell = c.archiveShell;
        runner.commands.clear();
        keys.screens.clear();
        open();
        // The mark and the visible cursor must be set after open() and before the keys run, or
        // opening the area could already have changed them.
        putMark();
        console.setCursorShape(platform::CursorShape::Normal);
        for (int i = 1; i < c.row; ++i) keys.pushExtended(scan::Down);
        keys.push(c.key);
        keys.push('Q');
        run();
        const std::vector<std::string> expected =
            c.command.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.command};
        EXPECT_EQ(runner.commands, expected);
        // The mark survives exactly when no redraw is expected.
        EXPECT_EQ(marked(lastScreen()), !c.redraw);
        EXPECT_EQ(statusOf(lastScreen()), c.told);
        // Whatever the program did to it, the cursor is hidden again.
        EXPECT_EQ(console.cursorShape(), c.redraw ? platform::CursorShape::None : platform::CursorShape::Normal);
        EXPECT_FALSE(state->isChanged());
    }
}

// A picture the host will not let the program read: told with the host's
// words, and nothing is started.
TEST_F(Pictures, APictureThatCannotBeReadIsToldWhy) {
    writeAreas({"SUNSET.JPG    Sunset"});
    app.settings.jpgView = "view";
    openTreeToOthers();
    ::chmod(areaHost("SUNSET.JPG").c_str(), 0);
    // A file mode of 0 does not stop root, so the attempt is made in a child without privileges.
    // Status and command count come back in one string, and the "|0" at its end means that no
    // viewer was started.
    const std::string report = inChild(
        [this] {
            keys.push('V');
            keys.push('Q');
            open();
            runBrowserLoop(*state);
            return statusOf(keys.screens.at(keys.screens.size() - 1)) + "|" + std::to_string(runner.commands.size());
        },
        {.unprivileged = true});
    if (report == "SKIP") GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(report, "SUNSET.JPG cannot be read: Permission denied|0");
}

// The program's own answer when the viewer or the shell cannot be started:
// the real command interpreter, and programs that are not there or cannot run.
TEST_F(Pictures, AViewerOrShellThatCannotBeStartedIsTold) {
    // Lets TOOL.ZIP be recognized as an archive; otherwise A would answer that it knows no such
    // archive before trying the shell.
    app.settings.archivers[kRowZip] = {"zip", "ZIP", std::string("PK\x03\x04", 4)};
    bbs.writeAreaFile(area, "TOOL.ZIP", kZipBytes);
    writeAreas({"SUNSET.JPG    Sunset", "TOOL.ZIP      A tool"});
    const std::string notRunnable = areaHost("NOT-RUNNABLE");
    bbs.writeAreaFile(area, "NOT-RUNNABLE", "#!/bin/sh\n");  // no execute permission
    platform::ShellCommandRunner shell;
    commands.target = &shell;
    // Only the program's first word is named in the answer, so "-q" does not appear in it. The
    // last case starts "true", which succeeds, and leaves the status row empty.
    const struct {
        std::string program;
        int row;
        char key;
        std::string told;
    } cases[] = {
        {"bw-no-such-viewer -q", 1, 'V', "JPG-View could not be started: \"bw-no-such-viewer\" was not found"},
        {notRunnable, 1, 'V', "JPG-View could not be started: \"" + notRunnable + "\" cannot be run"},
        {"bw-no-such-shell", 2, 'A', "ArchiveShell could not be started: \"bw-no-such-shell\" was not found"},
        {"true", 1, 'V', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Both settings get the same program, and the key of the case decides which of them is
        // used: V takes JPG-View and A takes ArchiveShell.
        app.settings.jpgView = c.program;
        app.settings.archiveShell = c.program;
        keys.screens.clear();
        open();
        for (int i = 1; i < c.row; ++i) keys.pushExtended(scan::Down);
        keys.push(c.key);
        // Too long for the status row, the answer comes whole in a box that
        // stands until the next key, as the row would.
        const bool inBox = c.told.size() > static_cast<std::size_t>(kStatusWidth);
        // One Q is enough in both cases, because the key that ends the box is also carried out as
        // a command.
        keys.push('Q');
        run();
        if (inBox) {
            // Only the message with the full path is expected to overflow. Its file name is looked
            // for, not the whole text, since a long path may be broken over lines.
            EXPECT_TRUE(anyScreenShows("NOT-RUNNABLE"));
            EXPECT_EQ(statusOf(lastScreen()), "");
        } else {
            EXPECT_EQ(statusOf(lastScreen()), c.told);
        }
    }
}

// --- adding unlisted files ----------------------------------------------------

class Unlisted : public FileCommands {};

TEST_F(Unlisted, AddsTheNewFileAtTheEndAndSkipsTheListAndItsBackup) {
    writeAreas({"FOO.ZIP       The foo", " -- comment --"});
    writeFile("FOO.ZIP", 10);
    bbs.writeAreaFile(area, "FILES.BAK", "OLD.ZIP  old\r\n");
    // What a killed save left behind is no file of the area.
    bbs.writeAreaFile(area, ".FILES.BBS.bw-tmp-4194303-somehost-a1b2c3", "half a list");
    // Small letters on disk but capitals in the list. Size and date of the new entry must come
    // from the file itself: 1234 bytes and 17 May 2003.
    bbs.writeAreaFile(area, "new.zip", std::string(1234, 'n'), localNoon(2003, 5, 17));
    open();
    putMark();
    keys.push('o');
    keys.push('Q');
    keys.push('y');
    run();

    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "", "NEW.ZIP"}));
    // Refers to the position after the comment: new entries go to the end, and do not join the
    // files above a comment.
    const FileRecord& added = app.table[2];
    EXPECT_EQ(added.size, 1234);
    EXPECT_EQ(added.date, dateWord(2003, 5, 17));
    EXPECT_EQ(added.flags, 0);
    EXPECT_EQ(added.description, kNoDesc);
    EXPECT_FALSE(marked(lastScreen()));
    EXPECT_EQ(readHost(listHost()), crlf({"FOO.ZIP       The foo", " -- comment --", entryLine("NEW.ZIP", kNoDesc)}));
}

// The names differ in case in both directions, so neither side can simply be compared as it
// stands. The listed spelling is kept.
TEST_F(Unlisted, ANameListedInAnotherCaseIsNotAddedAgain) {
    writeAreas({"Foo.Zip       The foo", "bar.zip       The bar"});
    bbs.writeAreaFile(area, "FOO.ZIP", "foo");
    bbs.writeAreaFile(area, "Bar.Zip", "bar");
    open();
    putMark();
    keys.push('O');
    keys.push('Q');
    run();
    EXPECT_EQ(names(), (std::vector<std::string>{"Foo.Zip", "bar.zip"}));
    EXPECT_FALSE(state->isChanged());
    EXPECT_TRUE(marked(lastScreen())) << "nothing added, no redraw";
}

TEST_F(Unlisted, EachNewFileGetsItsFileIdDizOrItsPictureSize) {
    configureUnzip();
    // Answers any command with the same text, so the number of commands is what shows that the
    // listed OLD.ZIP was not opened.
    runner.onRun = [this](const std::string&) {
        testbbs::writeFile(runner.confinedTo + "/FILE_ID.DIZ", "Tool of tools\r\nVersion 2\r\n");
    };
    writeAreas({"OLD.ZIP       Listed"});
    bbs.writeAreaFile(area, "OLD.ZIP", kZipBytes);
    bbs.writeAreaFile(area, "tool.zip", kZipBytes);
    bbs.writeAreaFile(area, "Readme.txt", "read me");
    // Without an encoder the test goes on and leaves out the picture, since the other files do not
    // depend on it.
    const bool jpeg = testbbs::writeJpeg(areaHost("photo.jpg"), 64, 48);
    // The same name twice in a case-sensitive directory: one entry.
    bbs.writeAreaFile(area, "README.TXT", "read me too");
    keys.push('o');
    keys.push('Q');
    keys.push('n');
    browse();

    ASSERT_EQ(runner.commands.size(), 1u) << "only the new archive is opened";
    EXPECT_TRUE(contains(runner.commands[0], "tool.zip")) << "the host's spelling reaches the archiver";
    // New names follow the listed ones in alphabetical order, so PHOTO.JPG goes in at position 1,
    // ahead of README.TXT and TOOL.ZIP.
    std::vector<std::string> expected = {"OLD.ZIP", "README.TXT", "TOOL.ZIP"};
    if (jpeg) expected.insert(expected.begin() + 1, "PHOTO.JPG");
    EXPECT_EQ(names(), expected);
    // With the picture README.TXT is at position 2 and TOOL.ZIP at 3; without it they are at 1 and
    // 2.
    const int offset = jpeg ? 1 : 0;
    if (jpeg) {
        EXPECT_EQ(app.table[1].description, "64x48 " + kNoDesc);
    }
    EXPECT_EQ(app.table[1 + offset].description, kNoDesc);
    EXPECT_EQ(app.table[2 + offset].description, "Tool of tools" + S + "Version 2");
}

TEST_F(Unlisted, WhatTheTableHasNoRoomForIsCountedAndTold) {
    std::vector<std::string> lines;
    // Fills all but two slots. Of the four new files NEW1 and NEW2 take those two, and the other
    // two must be counted in the message.
    for (int i = 0; i < kFileTableSlots - 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.ZIP", i);
        lines.push_back(name);
    }
    writeAreas(lines);
    for (const char* name : {"NEW1.ZIP", "NEW2.ZIP", "NEW3.ZIP", "NEW4.ZIP"}) bbs.writeAreaFile(area, name, "n");
    keys.push('O');
    keys.push('x');  // the message waits for a key
    keys.push('Q');
    keys.push('n');
    browse();

    // The last position is one less than the number of slots, so the table is now exactly full.
    EXPECT_EQ(state->last, kFileTableSlots - 1);
    EXPECT_EQ(app.table[kFileTableSlots - 2].name, "NEW1.ZIP");
    EXPECT_EQ(app.table[kFileTableSlots - 1].name, "NEW2.ZIP");
    EXPECT_TRUE(anyScreenShows("2 files were left out")) << windowLines(atKey(1));
}

TEST_F(Unlisted, ANameThatCannotStandInTheListIsLeftOutAndTold) {
    writeAreas({"FOO.ZIP       The foo"});
    writeFile("FOO.ZIP", 10);
    // A space ends the name in a line of FILES.BBS, so this one would be read back as "my". The
    // other new file must still be added.
    bbs.writeAreaFile(area, "my file.zip", "x");
    bbs.writeAreaFile(area, "GOOD.ZIP", "x");
    keys.push('O');
    keys.push('x');
    keys.push('Q');
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "GOOD.ZIP"}));
    // The count is worded for one file here, "1 file was", against "2 files were" when the table
    // is full.
    EXPECT_TRUE(anyScreenShows("1 file was left out")) << windowLines(atKey(1));
}

TEST_F(Unlisted, ThePlaceholderOfAnEmptyListStaysFirst) {
    // An empty list is shown with one entry, DUMMY.TXT, at position 0. The added file goes behind
    // it and does not take its place.
    writeAreas({});
    bbs.writeAreaFile(area, "NEW.ZIP", "x");
    keys.push('O');
    keys.push('Q');
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"DUMMY.TXT", "NEW.ZIP"}));
}

}  // namespace
}  // namespace bw::ui::test
