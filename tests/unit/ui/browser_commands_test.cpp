// The area browser's list commands through scripted keys: delete and remove,
// singly and tagged, touch, the summary, the sort popup and Enter.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/browser/browser_delete.h"
#include "ui/browser/browser_sort.h"
#include "ui/browser/browser_summary.h"

namespace bw::ui::test {
namespace {

const std::string kNoDesc = "<No description available>";

// The middle row of a one-entry question. The name is fitted to 13 columns, so with a six-letter
// word the row is 31 columns wide whatever the name: 2 + 6 + 1 + 13 + 8 + 1. That is the 29 inside
// the box and its two borders.
std::string questionLine(const std::string& word, const std::string& name) {
    return "\xBA " + word + " " + fitToWidth(name, 13) + "? [y/N] \xBA";
}

// An answer to a question: an ordinary key, or an extended one by scan code.
struct Answer {
    const char* what;
    int key;
    bool extended;
    bool yes;
};

// An extended key is read in two halves, so it adds two screens to the recorder where an ordinary
// key adds one. Indices passed to atKey() have to count both.
void push(ScreenRecorder& keys, const Answer& answer) {
    if (answer.extended)
        keys.pushExtended(answer.key);
    else
        keys.push(answer.key);
}

// Whatever is not y or Y means No. Enter belongs here because these questions offer [y/N], unlike
// the save question with its [Y/n]. Alt-Y makes sure that an extended key is not taken for its
// letter.
const Answer kNoAnswers[] = {
    {"n", 'n', false, false},      {"N", 'N', false, false},        {"Enter", 13, false, false},
    {"Esc", 27, false, false},     {"F1", scan::F1, true, false},   {"Down", scan::Down, true, false},
    {"Y with Alt (Alt-Y)", 21, true, false},
};
const Answer kYesAnswers[] = {{"y", 'y', false, true}, {"Y", 'Y', false, true}};

// The two yes answers come first, so answer0 and answer1 are the yes cases and answer2 to answer8
// the no cases in the test names.
std::vector<Answer> allAnswers() {
    std::vector<Answer> all(std::begin(kYesAnswers), std::end(kYesAnswers));
    all.insert(all.end(), std::begin(kNoAnswers), std::end(kNoAnswers));
    return all;
}

class ListCommands : public CommandsTest {
protected:
    // FOO.ZIP and BAR.ZIP on disk, a comment, GONE.ZIP not on disk.
    void writeSmallArea() {
        // Positions in the table are FOO.ZIP 0, BAR.ZIP 1, the comment 2 and GONE.ZIP 3. The
        // comment line begins with a blank and becomes an entry with an empty name, which is the
        // "" in the expected name lists.
        writeArea({"FOO.ZIP       The foo", "BAR.ZIP       The bar", " -- comment --", "GONE.ZIP      Not here"});
        writeFile("FOO.ZIP", 100);
        writeFile("BAR.ZIP", 200);
    }
};

// --- the questions ------------------------------------------------------------

TEST_F(ListCommands, QuestionsStandWhereTheyBelong) {
    writeSmallArea();
    // Key reads count from 0: d is 0 and its n 1, Del 2 and 3, n 4, R 5, n 6, Alt-T 7 and 8, Alt-D
    // 9 and 10, n 11, Alt-R 12 and 13, n 14 and Q 15. The screen at each n is the one with the
    // question on it.
    keys.push('d');
    keys.push('n');
    keys.pushExtended(scan::Del);
    keys.push('n');
    keys.push('R');
    keys.push('n');
    // Tags the entries for the two questions that follow. Both count 3 of the 4 entries: the
    // comment is not among them.
    keys.pushExtended(scan::AltT);
    keys.pushExtended(scan::AltD);
    keys.push('n');
    keys.pushExtended(scan::AltR);
    keys.push('n');
    keys.push('Q');
    browse();

    // A screen is kept at every key read, both halves of an extended key included.
    ASSERT_EQ(keyReads(), 16u);
    const std::string top29 = boxTop(29), bottom29 = boxBottom(29);
    EXPECT_TRUE(popupAt(atKey(1), 24, 9, {top29, questionLine("Delete", "FOO.ZIP"), bottom29}));
    EXPECT_TRUE(popupAt(atKey(4), 24, 9, {top29, questionLine("Delete", "FOO.ZIP"), bottom29}));
    EXPECT_TRUE(popupAt(atKey(6), 24, 9, {top29, questionLine("Remove", "FOO.ZIP"), bottom29}));
    // The tagged questions name what they take: GONE.ZIP is off-line, so
    // only the bytes of the other two are deleted.
    EXPECT_TRUE(popupAt(atKey(11), 18, 9, boxLines({"Delete 3 tagged files (300 bytes)? [y/N]"})));
    // The boxes are centred in the window's 78 columns, so the column follows the width. The 31
    // columns of a one-entry box leave 23 on the left and start at 24; 44 columns leave 17 and
    // start at 18; the 48 here leave 15 and start at 16.
    EXPECT_TRUE(popupAt(atKey(14), 16, 9, boxLines({"Remove 3 tagged entries from the list? [y/N]"})));
    // Each redraw covers the question again.
    EXPECT_FALSE(contains(windowLines(atKey(15)), "[y/N]"));
    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP", "", "GONE.ZIP"}));
    EXPECT_FALSE(state->isChanged());
}

TEST_F(ListCommands, NamesInTheQuestionAreGlyphsAndStayInTheirBlanks) {
    // The first name holds a bell and an escape byte, which must reach the screen as glyphs. The
    // second is 20 characters long, more than the question has room for.
    writeArea({"A\x07\x1B.ZIP   bell and escape", "ABCDEFGHIJKLMNOP.ZIP long"});
    keys.push('R');
    keys.push('n');
    keys.pushExtended(scan::Down);
    keys.push('R');
    keys.push('n');
    keys.push(key::Esc);
    browse();
    // A beep would mean that the 0x07 in the name was acted on instead of drawn.
    EXPECT_EQ(keys.beeps, 0);
    EXPECT_EQ(windowText(atKey(1), 24, 10, 31), questionLine("Remove", "A\x07\x1B.ZIP"));
    // Of the 13 columns for the name, 12 go to its first characters and the last one to the 0xAF
    // mark that says it was cut. The answer is read at index 5, as Down takes 2 and 3.
    EXPECT_EQ(windowText(atKey(5), 24, 10, 31), questionLine("Remove", "ABCDEFGHIJKL\xAF"));
}

// --- Delete and Remove on the entry under the bar -----------------------------

class DeleteAnswers : public ListCommands, public ::testing::WithParamInterface<Answer> {};

// Runs once for each answer in allAnswers(). After a yes the file and its entry are both gone;
// after anything else both stay and the list counts as unchanged.
TEST_P(DeleteAnswers, YesDeletesAndRemovesWithoutAskingAgain) {
    const Answer& answer = GetParam();
    writeSmallArea();
    keys.push('D');
    push(keys, answer);
    keys.push(key::Esc);
    // Pushed only after a yes, because an unchanged list is left without a question. A key too
    // many would stay in the script, and run() reports leftover keys.
    if (answer.yes) keys.push('n');  // the save question
    browse();

    EXPECT_EQ(onDisk("FOO.ZIP"), !answer.yes);
    EXPECT_TRUE(onDisk("BAR.ZIP"));
    if (answer.yes) {
        EXPECT_EQ(names(), (std::vector<std::string>{"BAR.ZIP", "", "GONE.ZIP"}));
        EXPECT_TRUE(state->isChanged());
        EXPECT_FALSE(anyScreenShows("Remove")) << "Delete runs Remove confirmed";
    } else {
        EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP", "", "GONE.ZIP"}));
        EXPECT_FALSE(state->isChanged());
    }
    // The bar keeps its row in either case: after a yes the next entry, BAR.ZIP, moves up into row
    // 1.
    EXPECT_EQ(state->row, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteAnswers, ::testing::ValuesIn(allAnswers()),
                         [](const auto& info) { return "answer" + std::to_string(info.index); });

class RemoveAnswers : public ListCommands, public ::testing::WithParamInterface<Answer> {};

// The bar goes down to BAR.ZIP first, so the entry taken has neighbours on both sides and a
// removal at the wrong position would show.
TEST_P(RemoveAnswers, YesRemovesTheEntryOnly) {
    const Answer& answer = GetParam();
    writeSmallArea();
    keys.pushExtended(scan::Down);
    keys.push('r');
    push(keys, answer);
    keys.push(key::Esc);
    if (answer.yes) keys.push('n');
    browse();

    EXPECT_TRUE(onDisk("FOO.ZIP"));
    EXPECT_TRUE(onDisk("BAR.ZIP")) << "Remove never touches the disk";
    if (answer.yes) {
        EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "", "GONE.ZIP"}));
        // The descriptions are checked with the names, since the whole record has to move up, not
        // just its name.
        EXPECT_EQ(app.table[0].description, "The foo");
        EXPECT_EQ(app.table[1].description, "-- comment --");
        EXPECT_TRUE(state->isChanged());
    } else {
        EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP", "", "GONE.ZIP"}));
        EXPECT_FALSE(state->isChanged());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoveAnswers, ::testing::ValuesIn(allAnswers()),
                         [](const auto& info) { return "answer" + std::to_string(info.index); });

TEST_F(ListCommands, DelKeyIsDelete) {
    writeSmallArea();
    // The same question and effect as D, reached through an extended key.
    keys.pushExtended(scan::Del);
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_FALSE(onDisk("FOO.ZIP"));
    EXPECT_EQ(names().front(), "BAR.ZIP");
}

TEST_F(ListCommands, DeleteInAnAreaWithAListPathKeepsTheFile) {
    // Set before writeSmallArea(), which writes both the area record and the list from it. The
    // files still lie in the download directory; only the list moves to this path.
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    writeSmallArea();
    keys.push('D');
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    // With a list path of its own, the area loses the entry but not the file, though the question
    // was answered with yes.
    EXPECT_TRUE(onDisk("FOO.ZIP"));
    EXPECT_EQ(names(), (std::vector<std::string>{"BAR.ZIP", "", "GONE.ZIP"}));
}

TEST_F(ListCommands, DeleteLooksTheFileUpWithoutRegardToCase) {
    // The list says foo.zip and the disk Foo.Zip, so a lookup by exact name would miss the file.
    writeArea({"foo.zip       lower case in the list"});
    writeFile("Foo.Zip", 10);
    keys.push('D');
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_FALSE(onDisk("Foo.Zip"));
    // That was the only entry, so the placeholder has taken its position.
    EXPECT_EQ(app.table[0].name, "DUMMY.TXT");
}

TEST_F(ListCommands, DeleteOfAnOffLineEntryDeletesNothing) {
    writeSmallArea();
    // Opened by hand instead of with browse(), so that the list is read while the file is still
    // absent. Were the file written first, the entry would be on-line and the case would be lost.
    open();
    // A file that arrived after the list was read: its entry still says
    // off-line, so it is not the file the operator saw.
    writeFile("GONE.ZIP", 50);
    // GONE.ZIP is the last entry, so End puts the bar on it.
    keys.pushExtended(scan::End);
    keys.push('D');
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    run();
    EXPECT_TRUE(onDisk("GONE.ZIP"));
    EXPECT_EQ(names(), (std::vector<std::string>{"FOO.ZIP", "BAR.ZIP", ""}));
    EXPECT_FALSE(anyScreenShows("Unable"));
}

TEST_F(ListCommands, DeleteOfAFileThatVanishedSaysSoAndRemovesTheEntry) {
    writeSmallArea();
    open();
    // The file goes away after the list was read, so its entry still looks on-line when D looks
    // for it.
    std::remove(areaHost("FOO.ZIP").c_str());
    keys.push('D');
    keys.push('y');
    keys.push(' ');  // the message
    keys.push(key::Esc);
    keys.push('n');
    run();
    const platform::Console* screen = screenWith("FOO.ZIP is no longer in the directory");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"BAR.ZIP", "", "GONE.ZIP"}));
    // The message stands over the list without its entry, with nothing of the
    // question's box around it.
    int boxTops = 0;
    // 0xC9 is the top left corner of a double-lined box. Counting the rows that hold one tells how
    // many boxes stand on the screen.
    for (int row = 1; row <= 21; ++row) boxTops += contains(windowRow(*screen, row), "\xC9") ? 1 : 0;
    EXPECT_EQ(boxTops, 1) << windowLines(*screen);
    // Row 9 held the top border of the question's box. It has to be blank now, or the message was
    // drawn without clearing the question first.
    EXPECT_EQ(windowRow(*screen, 9), "") << windowLines(*screen);
    EXPECT_TRUE(contains(windowRow(*screen, 1), "BAR.ZIP")) << windowLines(*screen);
    EXPECT_TRUE(contains(windowRow(*screen, 3), "GONE.ZIP")) << windowLines(*screen);
}

TEST_F(ListCommands, DeleteThatTheHostRefusesKeepsTheEntry) {
    writeSmallArea();
    // Mode 0755 lets the other user read the tree but not write to it. Deleting a file takes write
    // permission on its directory, so the host itself refuses.
    openTreeToOthers();
    // The child has its own copy of the table and the state, so nothing it changes is seen here.
    // It puts what matters into one string, and the checks on that string run in the parent.
    const std::string report = inChild(
        [this] {
            keys.push('D');
            keys.push('y');
            keys.push(' ');
            keys.push(key::Esc);
            open();
            // The loop is called directly, since an EXPECT that fails inside the child, as the one
            // in run() could, would not reach this process.
            runBrowserLoop(*state);
            const platform::Console* screen = screenWith("Unable to delete FOO.ZIP");
            return (screen ? windowLines(*screen) : std::string("no message\n")) + "names:" +
                   std::to_string(state->last + 1) + ":" + app.table[0].name +
                   (state->isChanged() ? ":changed" : ":unchanged");
        },
        {.unprivileged = true});
    // The child answers with this word where it cannot give up its privileges; the refusal can't
    // be brought about then.
    if (report == "SKIP") GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_TRUE(contains(report, "Unable to delete FOO.ZIP: Permission denied")) << report;
    EXPECT_TRUE(contains(report, "Its entry stays in the list.")) << report;
    // Four entries with FOO.ZIP still first, and no changed mark: a refused delete must not lead
    // to the save question, and the script holds no answer for one.
    EXPECT_TRUE(contains(report, "names:4:FOO.ZIP:unchanged")) << report;
    EXPECT_TRUE(onDisk("FOO.ZIP"));
}

TEST_F(ListCommands, ConfirmationLastsForOneKeyOnly) {
    writeSmallArea();
    keys.push('D');
    keys.push('y');
    // Delete runs the removal as already confirmed. If that outlived the command, this R would
    // take BAR.ZIP without asking.
    keys.push('R');  // asks again
    keys.push('n');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"BAR.ZIP", "", "GONE.ZIP"}));
    EXPECT_TRUE(popupAt(atKey(3), 24, 9, {boxTop(29), questionLine("Remove", "BAR.ZIP"), boxBottom(29)}));
}

// The one-entry commands keep their way on a CD-ROM area after their question.
TEST_F(ListCommands, DeleteAndRemoveWorkOnACdRomArea) {
    // R and D run one after the other on the same fixture, each on a newly written area and a
    // newly opened browser.
    for (const char command : {'R', 'D'}) {
        SCOPED_TRACE(command);
        // Marks the area as lying on a CD-ROM.
        area.flags = 1;
        // Written anew in each round, so both commands start with the full list and with FOO.ZIP
        // on disk.
        writeSmallArea();
        keys.push(command);
        keys.push('y');
        keys.push(key::Esc);
        keys.push('n');
        browse();
        EXPECT_EQ(names().front(), "BAR.ZIP");
        // The file is expected to be there exactly when the command was R. D takes it even in such
        // an area.
        EXPECT_EQ(onDisk("FOO.ZIP"), command == 'R');
    }
}

// --- the window rule and the placeholder --------------------------------------

struct WindowCase {
    const char* what;
    int entries;
    std::vector<int> moves;  // scan codes
    // top is the position, from 0, of the entry in the window's first row; row is the bar's row, 1
    // to 21; last is the position of the last entry. The bar is on entry top + row - 1.
    int top, row, last;      // after the removal
};

class WindowRule : public ListCommands, public ::testing::WithParamInterface<WindowCase> {};

// Removing the entry under the bar must leave the window filled as far as the list allows and the
// bar on an entry that exists.
TEST_P(WindowRule, AfterRemovingTheEntryUnderTheBar) {
    const WindowCase& c = GetParam();
    std::vector<std::string> lines;
    for (int i = 1; i <= c.entries; ++i) lines.push_back(entryLine(numberedEntryName(i), "d"));
    writeArea(lines);
    for (int key : c.moves) keys.pushExtended(key);
    keys.push('R');
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_EQ(state->top, c.top);
    EXPECT_EQ(state->row, c.row);
    EXPECT_EQ(state->last, c.last);
    // The last key read is the n at the save question, and the one before it is Esc, read with the
    // shortened list on the screen. The bar drawn there has to agree with state->row.
    EXPECT_EQ(barRow(keys.screens.at(keys.screens.size() - 2)), c.row);
}

// With 30 entries, End gives top 9 and row 21, entry 29. One removal leaves last at 28, so top
// drops to 8 and the bar keeps its row. With 5 entries the bar has to go up from row 5 to 4. With
// 22, End gives top 1, and the 21 entries left fit the window, so top becomes 0. The only entry
// gives way to the placeholder, so last is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRule,
    ::testing::Values(WindowCase{"30 entries, top 9, bar on row 21", 30, {scan::End}, 8, 21, 28},
                      WindowCase{"5 entries, bar on the last row", 5, {scan::End}, 0, 4, 3},
                      WindowCase{"5 entries, bar in the middle", 5, {scan::Down, scan::Down}, 0, 3, 3},
                      WindowCase{"22 entries, End", 22, {scan::End}, 0, 21, 20},
                      WindowCase{"22 entries, row 21 of the first page", 22, {scan::PgDn, scan::Home,
                                 scan::Down, scan::Down, scan::Down, scan::Down, scan::Down, scan::Down,
                                 scan::Down, scan::Down, scan::Down, scan::Down, scan::Down, scan::Down,
                                 scan::Down, scan::Down, scan::Down, scan::Down, scan::Down, scan::Down,
                                 scan::Down, scan::Down}, 0, 21, 20},
                      WindowCase{"100 entries, first page", 100, {scan::Down}, 0, 2, 98},
                      WindowCase{"the only entry", 1, {}, 0, 1, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ListCommands, RemovingTheOnlyEntryLeavesThePlaceholder) {
    // The placeholder takes its description from this setting, so a text of its own shows that the
    // setting was used.
    app.settings.noDescription = "Nothing said";
    writeArea({"ONLY.ZIP      the only one"});
    writeFile("ONLY.ZIP", 5);
    keys.push('D');
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_FALSE(onDisk("ONLY.ZIP"));
    ASSERT_EQ(state->last, 0);
    const FileRecord& entry = app.table[0];
    EXPECT_EQ(entry.name, "DUMMY.TXT");
    // Size, date and flags are checked one by one, because ONLY.ZIP with its 5 bytes stood at this
    // position before and nothing of it may remain.
    EXPECT_EQ(entry.size, 0);
    EXPECT_EQ(entry.date, 0);
    EXPECT_EQ(entry.flags, 0);
    EXPECT_EQ(entry.description, "Nothing said");
    EXPECT_EQ(state->row, 1);
    // The placeholder is no entry of the list, but the removal was a change, so leaving still
    // asks.
    EXPECT_TRUE(state->isChanged());
    // The third key read is the Esc after D and y. The placeholder is drawn like any entry without
    // a file.
    EXPECT_EQ(windowRow(atKey(2), 1), " DUMMY.TXT       *Off-Line*    Nothing said");
}

// --- Delete tagged and Remove tagged ------------------------------------------

class TaggedCommands : public ListCommands {
protected:
    // A.ZIP .. E.ZIP on disk, a comment between them, OFF.ZIP off-line.
    void writeTaggedArea() {
        // Positions: A.ZIP 0, B.ZIP 1, the comment 2, C.ZIP 3, OFF.ZIP 4, D.ZIP 5 and E.ZIP 6. A
        // list with nothing removed therefore has last at 6.
        writeArea({"A.ZIP         a", "B.ZIP         b", " comment", "C.ZIP         c", "OFF.ZIP       off",
                   "D.ZIP         d", "E.ZIP         e"});
        for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) writeFile(name, 10);
    }
    // Tags B, the comment, OFF and E with Space (moving down as it goes).
    void tagSome() {
        // Down reaches B. The two blanks tag B and the comment and leave the bar on C. Down skips
        // C, T tags OFF and moves on to D, and Down skips D so that the last blank tags E. The
        // tags then read -TT-T-T by position.
        keys.pushExtended(scan::Down);
        keys.push(' ');            // B
        keys.push(' ');            // the comment
        keys.pushExtended(scan::Down);
        keys.push('T');            // OFF
        keys.pushExtended(scan::Down);
        keys.push(' ');            // E
    }
};

TEST_F(TaggedCommands, DeleteTaggedDeletesTheirFilesAndRemovesThem) {
    writeTaggedArea();
    tagSome();
    keys.pushExtended(scan::AltD);
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    // The comment and OFF.ZIP go with the two files: each tagged entry leaves the list, whether or
    // not there was a file to delete.
    EXPECT_EQ(names(), (std::vector<std::string>{"A.ZIP", "C.ZIP", "D.ZIP"}));
    for (const char* name : {"A.ZIP", "C.ZIP", "D.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
    for (const char* name : {"B.ZIP", "E.ZIP"}) EXPECT_FALSE(onDisk(name)) << name;
    EXPECT_TRUE(state->isChanged());
    EXPECT_FALSE(anyScreenShows("Remove tagged")) << "Delete tagged runs Remove tagged confirmed";
    EXPECT_FALSE(anyScreenShows("Unable")) << "an off-line entry is skipped quietly";
}

TEST_F(TaggedCommands, DeleteTaggedAnsweredNoChangesNothing) {
    writeTaggedArea();
    tagSome();
    keys.pushExtended(scan::AltD);
    // Enter is No at this question, so the tags must outlive it as well, ready for another
    // command.
    keys.push(key::Enter);
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(state->last, 6);
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
    EXPECT_TRUE(app.table[1].tagged());
    EXPECT_FALSE(state->isChanged());
}

TEST_F(TaggedCommands, DeleteTaggedInAnAreaWithAListPathKeepsTheFiles) {
    // The tagged command follows the same rule as D on one entry: with a list path the entries go
    // and the files stay.
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    writeTaggedArea();
    tagSome();
    keys.pushExtended(scan::AltD);
    keys.push('Y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    // The list is shortened just as in an area without a list path; only the effect on the disk
    // differs.
    EXPECT_EQ(names(), (std::vector<std::string>{"A.ZIP", "C.ZIP", "D.ZIP"}));
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
}

TEST_F(TaggedCommands, DeleteTaggedThatTheHostRefusesKeepsThoseEntriesUntagged) {
    writeTaggedArea();
    openTreeToOthers();
    const std::string report = inChild(
        [this] {
            tagSome();
            keys.pushExtended(scan::AltD);
            keys.push('y');
            keys.push(' ');
            keys.push(key::Esc);
            keys.push('n');
            open();
            runBrowserLoop(*state);
            // The last three keys read are the blank that closes the message, Esc and n. The third
            // screen from the end is thus the one with the message on it.
            std::string text = windowLines(keys.screens.at(keys.screens.size() - 3)) + "names:";
            for (const auto& name : names()) text += name + ",";
            // One character for each entry left, T for a tagged one, so that the tags come back
            // from the child in the same string as the names.
            for (int p = 0; p <= state->last; ++p) text += app.table[p].tagged() ? "T" : "-";
            return text;
        },
        {.unprivileged = true});
    if (report == "SKIP") GTEST_SKIP() << "cannot run as an unprivileged user";
    // The files refused are B.ZIP and E.ZIP. The message counts both but names only the first with
    // its reason, and the dots stand for the rest. It is too long for one row, so the box wraps
    // it.
    EXPECT_TRUE(contains(report, "\xBA Unable to delete 2 of the tagged files (B.ZIP: Permission \xBA")) << report;
    EXPECT_TRUE(contains(report, "\xBA denied, ...). Their entries stay in the list, untagged.   \xBA")) << report;
    // The comment and the off-line entry had no file to keep: they go.
    EXPECT_TRUE(contains(report, "names:A.ZIP,B.ZIP,C.ZIP,D.ZIP,E.ZIP,-----")) << report;
    for (const char* name : {"B.ZIP", "E.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
}

TEST_F(TaggedCommands, RemoveTaggedKeepsTheFiles) {
    writeTaggedArea();
    tagSome();
    keys.pushExtended(scan::AltR);
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.ZIP", "C.ZIP", "D.ZIP"}));
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) EXPECT_TRUE(onDisk(name)) << name;
    // C.ZIP has moved from position 3 to 1 and must have brought its own description along.
    EXPECT_EQ(app.table[1].description, "c");
}

TEST_F(TaggedCommands, RemoveTaggedWithNothingTaggedLeavesTheListUnchanged) {
    writeTaggedArea();
    keys.pushExtended(scan::AltR);
    keys.push('y');
    keys.push(key::Esc);  // no save question
    browse();
    EXPECT_EQ(state->last, 6);
    // A command that took nothing must not raise the changed flag, or leaving would ask about a
    // list that is the same as on disk.
    EXPECT_FALSE(state->isChanged());
    EXPECT_FALSE(anyScreenShows("Save modified FILES.BBS? [Y/n]"));
}

TEST_F(ListCommands, ASortThatKeepsTheOrderLeavesTheChangedFlagAsItWas) {
    writeArea({"A.ZIP         a", "B.ZIP         b"});
    // The first popup sorts a list that is in name order already; the second is left with Esc.
    // Neither moves an entry, so neither may mark the list.
    keys.push('S');
    keys.push('F');  // already in order
    keys.push('S');
    keys.push(key::Esc);
    keys.push(key::Esc);  // no save question
    browse();
    EXPECT_FALSE(state->isChanged());
    EXPECT_FALSE(anyScreenShows("Save modified FILES.BBS? [Y/n]"));
}

TEST_F(TaggedCommands, RemovingEveryEntryLeavesThePlaceholder) {
    writeTaggedArea();
    // All seven entries fit the window, so End and six times Up bring the bar to the first entry.
    // The seven blanks then walk down and tag each in turn.
    keys.pushExtended(scan::End);
    for (int i = 0; i < 6; ++i) keys.pushExtended(scan::Up);
    for (int i = 0; i < 7; ++i) keys.push(' ');  // every entry, the comment too
    keys.pushExtended(scan::AltR);
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    ASSERT_EQ(state->last, 0);
    EXPECT_EQ(app.table[0].name, "DUMMY.TXT");
    // The entry that stood here was tagged. A tag left on the placeholder would let the next
    // tagged command count it.
    EXPECT_EQ(app.table[0].flags, 0);
    EXPECT_EQ(state->top, 0);
    EXPECT_EQ(state->row, 1);
}

TEST_F(TaggedCommands, RemoveTaggedKeepsTheWindowOnTheList) {
    // 40 entries, the window at the end; the last 25 tagged.
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) lines.push_back(entryLine(numberedEntryName(i), "d"));
    writeArea(lines);
    open();
    // Set straight in the table after open(), which would otherwise read the list over it.
    // Positions 15 to 39 are 25 entries, so 15 are left.
    for (int p = 15; p < 40; ++p) app.table[p].flags = kFlagTagged;
    keys.pushExtended(scan::End);
    keys.pushExtended(scan::AltR);
    keys.push('y');
    keys.push(key::Esc);
    keys.push('n');
    run();
    ASSERT_EQ(state->last, 14);
    // End had put the window at top 19 with the bar on row 21, entry 39. With 15 entries left that
    // top lies past the end, so the window goes back to 0 and the bar to row 15, the last entry.
    EXPECT_EQ(state->top, 0);
    EXPECT_EQ(state->row, 15);
    EXPECT_EQ(names().back(), numberedEntryName(15));
    EXPECT_EQ(barRow(keys.screens.at(keys.screens.size() - 2)), 15);
}

// --- Touch --------------------------------------------------------------------

class TouchCommands : public ListCommands {
protected:
    // The date as the table holds it, a FAT date word with whole days only; mtime() below gives
    // the host's time in seconds. The tests look at both, since a touch has to change the file and
    // the entry.
    static std::int32_t today() { return platform::fatDateOf(platform::currentTime()); }
    std::time_t mtime(const std::string& name) const {
        struct stat st{};
        ::stat(areaHost(name).c_str(), &st);
        return st.st_mtime;
    }
};

TEST_F(TouchCommands, TouchGivesTheFileTodaysDate) {
    // The list has the name in lower case and the disk in upper case, so the touch has to find the
    // file without regard to case.
    writeArea({"foo.zip       lower case", "BAR.ZIP       bar"});
    writeFile("FOO.ZIP", 10, localNoon(1999, 12, 31));
    writeFile("BAR.ZIP", 10, localNoon(1999, 12, 31));
    keys.push('f');
    keys.push(key::Esc);
    // Taken before the keys run. The touch happens somewhat later, perhaps in a later second, so
    // the file's time is compared with "not before" and not with "equal".
    const std::time_t before = platform::currentTime();
    browse();
    EXPECT_GE(mtime("FOO.ZIP"), before);
    EXPECT_EQ(app.table[0].date, today());
    EXPECT_EQ(app.table[1].date, dateWord(1999, 12, 31));
    EXPECT_EQ(mtime("BAR.ZIP"), localNoon(1999, 12, 31));
    EXPECT_FALSE(state->isChanged()) << "dates are not stored in FILES.BBS";
    // The name keeps the spelling it has in the list; the touch doesn't take over the one on disk.
    EXPECT_TRUE(contains(windowRow(keys.screens.back(), 1), " foo.zip           10 "));
    EXPECT_FALSE(contains(windowRow(keys.screens.back(), 1), "31-12-99"));
}

TEST_F(TouchCommands, TouchOnAnEntryWithoutItsFileKeepsTheDate) {
    writeArea({"GONE.ZIP      not here", " a comment"});
    keys.push('F');
    keys.push(' ');  // the message
    keys.pushExtended(scan::Down);
    // No key is pushed for a message here. If one came up, it would swallow the Esc meant for the
    // list.
    keys.push('F');  // a comment has no file: nothing to say
    keys.push(key::Esc);
    browse();
    EXPECT_TRUE(anyScreenShows("GONE.ZIP is not in the directory; its date stays as it was."));
    // A date of 0 is that of an entry without a file; a failed touch must not put today's date
    // there.
    EXPECT_EQ(app.table[0].date, 0);
    EXPECT_EQ(app.table[1].date, 0);
    EXPECT_FALSE(onDisk("GONE.ZIP"));
}

TEST_F(TouchCommands, TouchThatTheHostRefusesSaysSo) {
    writeArea({"FOO.ZIP       foo"});
    writeFile("FOO.ZIP", 10, localNoon(1999, 12, 31));
    // The other user can reach and read the file but doesn't own it, which is what the touch
    // needs.
    openTreeToOthers();
    const std::string report = inChild(
        [this] {
            keys.push('F');
            keys.push(' ');
            keys.push(key::Esc);
            open();
            runBrowserLoop(*state);
            const platform::Console* screen = screenWith("Unable to touch");
            return (screen ? windowLines(*screen) : std::string("no message\n")) +
                   "date:" + std::to_string(app.table[0].date);
        },
        {.unprivileged = true});
    if (report == "SKIP") GTEST_SKIP() << "cannot run as an unprivileged user";
    // Setting a file's times to a given value is for its owner, so the host says "Operation not
    // permitted", where a refused delete says "Permission denied".
    EXPECT_TRUE(contains(report, "Unable to touch FOO.ZIP: Operation not permitted")) << report;
    // The entry keeps the old date as well, so the list doesn't show a day that the file never
    // got.
    EXPECT_TRUE(contains(report, "date:" + std::to_string(dateWord(1999, 12, 31)))) << report;
    EXPECT_EQ(mtime("FOO.ZIP"), localNoon(1999, 12, 31));
}

TEST_F(TouchCommands, TouchTaggedTouchesAndUntags) {
    writeArea({"A.ZIP         a", "B.ZIP         b", "C.ZIP         c", "GONE.ZIP      g"});
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) writeFile(name, 10, localNoon(1999, 12, 31));
    // The blank tags A and moves to B, Down passes B by, and the next two blanks tag C and
    // GONE.ZIP.
    keys.push(' ');                  // A
    keys.pushExtended(scan::Down);   // skip B
    keys.push(' ');                  // C
    keys.push(' ');                  // GONE
    keys.pushExtended(scan::AltF);
    keys.push(' ');  // the message about GONE.ZIP
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(app.table[0].date, today());
    EXPECT_EQ(app.table[1].date, dateWord(1999, 12, 31));
    EXPECT_EQ(app.table[2].date, today());
    EXPECT_EQ(mtime("B.ZIP"), localNoon(1999, 12, 31));
    // GONE.ZIP loses its tag too, though its file could not be touched: the command unties all it
    // went through, and one message at the end counts the failures.
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(app.table[p].tagged()) << p;
    EXPECT_TRUE(anyScreenShows("1 of the tagged files is not in the directory; its date stays as it was."));
    EXPECT_FALSE(state->isChanged());
}

// --- commands a CD-ROM area refuses ------------------------------------------

struct CdRomRefusal {
    const char* what;
    std::uint8_t flags;
    int key;
    bool extended;
    // The whole text of the status row, compared exactly and not as a part of it.
    const char* message;
};

class CdRomRefusals : public TaggedCommands, public ::testing::WithParamInterface<CdRomRefusal> {};

// Nothing is deleted, re-dated or removed, no question is asked, the tags
// stay, and the status row says why.
TEST_P(CdRomRefusals, LeaveFilesDatesTagsAndListAsTheyWere) {
    const CdRomRefusal& c = GetParam();
    area.flags = c.flags;
    writeTaggedArea();
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) writeFile(name, 10, localNoon(1999, 12, 31));
    // Leaves the bar on E.ZIP, the last entry, so the plain touch is tried on an entry whose file
    // is on disk.
    tagSome();
    if (c.extended)
        keys.pushExtended(c.key);
    else
        keys.push(c.key);
    // No answer is pushed before it. If a question came up, this Esc would go to the question and
    // the list would not be left.
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(state->last, 6);
    EXPECT_EQ(names(), (std::vector<std::string>{"A.ZIP", "B.ZIP", "", "C.ZIP", "OFF.ZIP", "D.ZIP", "E.ZIP"}));
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) {
        EXPECT_TRUE(onDisk(name)) << name;
        struct stat st {};
        ::stat(areaHost(name).c_str(), &st);
        EXPECT_EQ(st.st_mtime, localNoon(1999, 12, 31)) << name;
    }
    std::string tags;
    for (int p = 0; p <= state->last; ++p) tags += app.table[p].tagged() ? "T" : "-";
    // B, the comment, OFF and E, just as tagSome() left them: a refused command must not clear the
    // tags.
    EXPECT_EQ(tags, "-TT-T-T");
    // Positions 2 and 4 are left out, as the comment and OFF.ZIP have no file and so no file date.
    for (int p : {0, 1, 3, 5, 6}) EXPECT_EQ(app.table[p].date, dateWord(1999, 12, 31)) << p;
    EXPECT_FALSE(state->isChanged());
    EXPECT_FALSE(anyScreenShows("[y/N]"));
    EXPECT_TRUE(statusWasShown(c.message)) << statusOf(keys.last());
}

// The first case sets all eight flag bits and the others only the lowest; the area is refused
// either way.
INSTANTIATE_TEST_SUITE_P(
    Commands, CdRomRefusals,
    ::testing::Values(
        // Remove tagged does nothing there, so deleting would leave entries of files that are gone.
        CdRomRefusal{"delete tagged", 0xFF, scan::AltD, true, "Area 12 lies on a CD-ROM: its files are not deleted"},
        CdRomRefusal{"remove tagged", 1, scan::AltR, true, "Area 12 lies on a CD-ROM: tagged entries stay; R removes one"},
        CdRomRefusal{"touch", 1, 'F', false, "Area 12 lies on a CD-ROM: its files keep their dates"},
        CdRomRefusal{"touch tagged", 1, scan::AltF, true, "Area 12 lies on a CD-ROM: its files keep their dates"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores in the name of a test instance, so
        // "delete tagged" becomes delete_tagged.
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// --- the area summary ---------------------------------------------------------

TEST_F(ListCommands, SummaryCountsAndShowsItsBox) {
    // Files are A.ZIP, OFF.ZIP and B.ZIP, so the total is 3: the comment and the empty line don't
    // count. On-line bytes are 1000 + 234 = 1234. Of the three tagged entries two are files, and
    // only A.ZIP has bytes, 1000.
    writeArea({"A.ZIP         a", " a comment", "OFF.ZIP       off-line", "B.ZIP         b", ""});
    writeFile("A.ZIP", 1000);
    writeFile("B.ZIP", 234);
    keys.push(' ');  // A
    keys.push(' ');  // the comment: tagged, but no file
    keys.push(' ');  // OFF
    keys.push('?');
    keys.pushExtended(scan::F1);  // the key that closes it, read whole
    keys.push(key::Esc);
    browse();

    // The three blanks are reads 0 to 2 and the question mark is 3, so read 4, the first half of
    // F1, finds the box on the screen.
    const platform::Console& box = atKey(4);
    // The box covers rows 5 to 17 and is 76 columns wide with its borders. lines[0] belongs to row
    // 5, so lines[2] is the blank row 7.
    std::vector<std::string> lines{boxTop(74)};
    for (int row = 6; row <= 16; ++row) lines.push_back("\xBA" + std::string(74, ' ') + "\xBA");
    lines.push_back(boxBottom(74));
    // Compare the frame only where no text is written.
    EXPECT_TRUE(popupAt(box, 2, 5, {lines.front()}));
    EXPECT_TRUE(popupAt(box, 2, 17, {lines.back()}));
    EXPECT_TRUE(popupAt(box, 2, 7, {lines[2]}));
    EXPECT_TRUE(popupAt(box, 2, 6,
                        {fitToWidth("\xBA General information for file-area 12.", 75) + "\xBA"}));
    // The width of 23 takes in one column past the closing quote, to see that nothing is left
    // there.
    EXPECT_EQ(windowText(box, 4, 8, 23), "Area name: 'Utilities' ") << "and nothing after it";
    EXPECT_EQ(windowText(box, 4, 10, 35), "Total files in this area       : 3 ");
    EXPECT_EQ(windowText(box, 4, 11, 37), "Total size of the files on-line: 1234");
    EXPECT_EQ(windowText(box, 4, 13, 27), "Number of files tagged  : 2");
    EXPECT_EQ(windowText(box, 4, 14, 30), "Size of the files tagged: 1000");
    EXPECT_EQ(windowText(box, 48, 16, 28), "Press any key to continue...");
    // Border, 45 blanks, 28 characters, a blank and a border make the 76 columns. The text
    // therefore starts at window column 2 + 1 + 45 = 48, where the check above reads it.
    EXPECT_TRUE(popupAt(box, 2, 16, {"\xBA" + std::string(45, ' ') + "Press any key to continue..." + " \xBA"}));
    // Both halves of F1 have to be taken by the summary. A second half left over would reach the
    // list as a key of its own.
    EXPECT_FALSE(anyScreenShows("Area browser")) << "F1 closed the summary and opened no help";
    EXPECT_FALSE(state->isChanged());
}

TEST_F(ListCommands, SummaryTotalsPastTwoGigabytes) {
    writeArea({"A.ZIP a", "B.ZIP b"});
    open();
    // Put into the table by hand, so the test needs no files of that size. Each fits 32 signed
    // bits, whose limit is 2,147,483,647, but the sum of 4,000,000,000 doesn't: the totals have to
    // be added up in a wider type.
    app.table[0].size = 2'000'000'000;
    app.table[1].size = 2'000'000'000;
    app.table[0].flags = app.table[1].flags = kFlagTagged;
    const AreaTotals totals = countAreaTotals(*state);
    EXPECT_EQ(totals.totalSize, 4'000'000'000LL);
    EXPECT_EQ(totals.taggedSize, 4'000'000'000LL);
    EXPECT_EQ(totals.files, 2);
}

TEST_F(ListCommands, SummaryCutsALongAreaNameAtTheBorder) {
    // 70 characters, the last of them a bell. It falls into the part that is cut off and must not
    // sound either.
    area.name = std::string(69, 'N') + "\x07";
    writeArea({"A.ZIP a"});
    keys.push('?');
    keys.push(' ');
    keys.push(key::Esc);
    browse();
    const platform::Console& box = atKey(1);
    // The label with its opening quote takes 12 columns and 61 letters fill the rest, 73 in all
    // from column 4 to 76. The border in column 77 stays, while the other letters and the closing
    // quote are dropped.
    EXPECT_EQ(windowText(box, 4, 8, 73), "Area name: '" + std::string(61, 'N'));
    EXPECT_EQ(windowText(box, 77, 8, 1), "\xBA");
    EXPECT_EQ(keys.beeps, 0);
}

// --- the sort popup -----------------------------------------------------------

struct SortCase {
    const char* what;
    int key;
    bool extended;
    // The names expected after the key, with "" for the comment, which keeps position 1 in each
    // order.
    std::vector<std::string> order;
};

class SortPopup : public ListCommands, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortPopup, SortsAndMarksTheListWhenTheOrderChanged) {
    const SortCase& c = GetParam();
    // Dates run A, C, B from old to new and sizes B, C, A from small to large. Neither agrees with
    // the order of the names, so a sort by the wrong field shows.
    writeArea({"B.ZIP         b", " comment", "A.ZIP         a", "C.ZIP         c"});
    writeFile("A.ZIP", 30, localNoon(2001, 1, 1));
    writeFile("B.ZIP", 10, localNoon(2003, 1, 1));
    writeFile("C.ZIP", 20, localNoon(2002, 1, 1));
    keys.push('s');
    if (c.extended)
        keys.pushExtended(c.key);
    else
        keys.push(c.key);
    keys.push(key::Esc);
    // Compared with the order as written above. The save question comes only for a changed list,
    // so its answer is pushed only then; otherwise it would be a leftover key.
    const bool reordered = c.order != std::vector<std::string>{"B.ZIP", "", "A.ZIP", "C.ZIP"};
    if (reordered) keys.push('n');  // the save question comes only then
    browse();

    EXPECT_TRUE(popupAt(atKey(1), 25, 8,
                        {boxTop(28), "\xBA F - Filename ^F \xC4 Filename \xBA",
                         "\xBA D - Date     ^D \xC4 Date     \xBA", "\xBA S - Size     ^S \xC4 Size     \xBA",
                         boxBottom(28)}));
    EXPECT_EQ(names(), c.order) << c.what;
    EXPECT_EQ(state->isChanged(), reordered) << "only a sort that changes the order marks the list";
    // Descriptions travel with their names.
    for (int p = 0; p <= state->last; ++p) {
        if (!app.table[p].name.empty()) {
            // Each description is its name's first letter in lower case, and 32 is the distance
            // between the two in ASCII: 'A' + 32 is 'a'.
            EXPECT_EQ(app.table[p].description, std::string(1, static_cast<char>(app.table[p].name[0] + 32)));
        }
    }
}

// With these files D gives the same order as Ctrl-S, and Ctrl-D the same as s. The field and
// direction behind Ctrl-D and S are told apart in the SortKeys test below.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortPopup,
    ::testing::Values(SortCase{"F", 'F', false, {"A.ZIP", "", "B.ZIP", "C.ZIP"}},
                      SortCase{"f folds to F", 'f', false, {"A.ZIP", "", "B.ZIP", "C.ZIP"}},
                      SortCase{"Ctrl-F", 6, false, {"C.ZIP", "", "B.ZIP", "A.ZIP"}},
                      SortCase{"D", 'D', false, {"A.ZIP", "", "C.ZIP", "B.ZIP"}},
                      SortCase{"Ctrl-D", 4, false, {"B.ZIP", "", "C.ZIP", "A.ZIP"}},
                      SortCase{"s", 's', false, {"B.ZIP", "", "C.ZIP", "A.ZIP"}},
                      SortCase{"Ctrl-S", 19, false, {"A.ZIP", "", "C.ZIP", "B.ZIP"}},
                      SortCase{"Esc sorts nothing", 27, false, {"B.ZIP", "", "A.ZIP", "C.ZIP"}},
                      SortCase{"F1 is read whole and sorts nothing", scan::F1, true, {"B.ZIP", "", "A.ZIP", "C.ZIP"}},
                      SortCase{"Alt-F is no F", scan::AltF, true, {"B.ZIP", "", "A.ZIP", "C.ZIP"}}),
    [](const auto& info) { return "key" + std::to_string(info.index); });

TEST_F(ListCommands, SortKeepsTheTagWithItsEntry) {
    writeArea({"B.ZIP         b", "A.ZIP         a"});
    // The tag is part of the record, so it has to go with B.ZIP to position 1 and not stay at
    // position 0.
    keys.push(' ');  // B
    keys.push('S');
    keys.push('F');
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
    EXPECT_FALSE(app.table[0].tagged());
    EXPECT_TRUE(app.table[1].tagged());
}

// Only the six keys of the popup sort (the popup folds letters first); every
// other key, ordinary or extended, asks for no order.
TEST(SortKeys, OnlyTheSixKeysAskForAnOrder) {
    // Small letters are refused here, as folding is the popup's work. 5 and 20 lie next to the
    // control codes 4, 6 and 19. 'F' + 256 would turn into F if the code were cut to a byte, and
    // the extended rows carry a valid code that the flag must rule out.
    const struct {
        platform::KeyPress key;
        bool sorts;
    } cases[] = {
        {{false, 'F'}, true},          {{false, 'D'}, true},          {{false, 'S'}, true},
        {{false, key::CtrlF}, true},   {{false, key::CtrlD}, true},   {{false, key::CtrlS}, true},
        {{false, 0}, false},           {{false, 'f'}, false},         {{false, 'd'}, false},
        {{false, 's'}, false},         {{false, 'X'}, false},         {{false, 27}, false},
        {{false, 5}, false},           {{false, 20}, false},          {{false, 'F' + 256}, false},
        {{false, -'F'}, false},        {{true, 'F'}, false},          {{true, scan::AltF}, false},
        {{true, key::CtrlF}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortOrderOfKey(c.key).has_value(), c.sorts) << c.key.extended << " " << c.key.code;
    // One descending and one ascending key are looked at in full: the control key turns the order
    // round, the letter sorts upwards.
    EXPECT_EQ(sortOrderOfKey({false, key::CtrlD})->field, SortField::Date);
    EXPECT_EQ(sortOrderOfKey({false, key::CtrlD})->direction, SortDirection::Descending);
    EXPECT_EQ(sortOrderOfKey({false, 'S'})->field, SortField::Size);
    EXPECT_EQ(sortOrderOfKey({false, 'S'})->direction, SortDirection::Ascending);
}

// --- Enter: the description editor --------------------------------------------

TEST_F(ListCommands, EnterAndEscapeLeaveTheDescriptionAlone) {
    writeSmallArea();
    keys.pushExtended(scan::Down);
    keys.push(key::Enter);
    keys.push(key::Esc);  // leaves the editor
    keys.push(key::Esc);  // leaves the browser: no question
    browse();
    EXPECT_EQ(app.table[1].description, "The bar");
    EXPECT_FALSE(state->isChanged());
    EXPECT_TRUE(anyScreenShows("Editing description for BAR.ZIP"));
    // After the editor the window's top row has to be back at kWorkTop.
    EXPECT_EQ(console.windowTop(), kWorkTop);
}

TEST_F(ListCommands, EnterStoresTheEditedDescription) {
    writeSmallArea();
    keys.pushExtended(scan::Down);
    keys.push(key::Enter);
    // End comes first, so the typed text lands behind "The bar" and not in front of it.
    keys.pushExtended(scan::End);
    keys.pushText(" and more");
    keys.push(key::Esc);
    keys.push(key::Esc);
    keys.push('n');
    browse();
    EXPECT_EQ(app.table[1].description, "The bar and more");
    // The entry next to it stays as it was: the edit is stored at the bar's position only.
    EXPECT_EQ(app.table[0].description, "The foo");
    EXPECT_TRUE(state->isChanged());
    // The last screen is the one with the save question, whose box starts at row 9, so row 2 still
    // shows the list with the new text.
    EXPECT_TRUE(contains(windowRow(keys.screens.back(), 2), "The bar and more"));
}

}  // namespace
}  // namespace bw::ui::test
