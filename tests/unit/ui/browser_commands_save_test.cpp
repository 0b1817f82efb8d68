// Saving from the area browser (F2 and the question on leaving), checked on
// disk byte for byte, with saves that really fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"
#include "ui/screen/main_frame.h"

namespace bw::ui::test {
namespace {

const std::string kNoDesc = "<No description available>";

class SaveCommands : public CommandsTest {
protected:
    // A list as a sysop keeps it: a comment, continuation lines, an empty
    // line, an entry without its file.
    const std::vector<std::string> kLines{" ---- Utilities ----", "FOO.ZIP       The foo", " >second line",
                                          "", "BAR.ZIP       The bar", "GONE.ZIP      Not here"};

    void writeSysopArea() {
        writeArea(kLines);
        writeFile("FOO.ZIP", 100);
        writeFile("BAR.ZIP", 200);
    }
    int questionsAsked() const {
        int n = 0;
        for (const auto& screen : keys.screens) n += windowText(screen, 23, 10, 34) == kSaveQuestion ? 1 : 0;
        return n;
    }
    // FOO.ZIP's entry (the second) removed, as R and Y do it.
    void removeFoo() {
        keys.pushExtended(scan::Down);
        keys.push('R');
        keys.push('y');
    }
    // What the list is after removeFoo() and a save.
    static std::string withoutFoo() {
        return crlf({" ---- Utilities ----", "", "BAR.ZIP       The bar", "GONE.ZIP      Not here"});
    }
};

TEST_F(SaveCommands, F2WritesTheListAndKeepsTheOldOneAsBackup) {
    writeSysopArea();
    const std::string original = list();
    removeFoo();
    keys.pushExtended(scan::F2);
    keys.push(key::Esc);  // no question: F2 cleared the changed flag
    browse();
    EXPECT_EQ(list(), withoutFoo());
    EXPECT_EQ(backup(), original);
    EXPECT_FALSE(state->isChanged());
    EXPECT_EQ(questionsAsked(), 0);
}

TEST_F(SaveCommands, F2OnAnUnchangedListWritesNothingAndRotatesNoBackup) {
    writeSysopArea();
    const std::string original = list();
    testbbs::writeFile(areaHost("FILES.BAK"), "THE ONE GOOD BACKUP\r\n");
    keys.pushExtended(scan::F2);
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(list(), original);
    EXPECT_EQ(backup(), "THE ONE GOOD BACKUP\r\n");
}

TEST_F(SaveCommands, SavingTwiceLeavesTheFirstSaveAsBackup) {
    writeSysopArea();
    removeFoo();
    keys.pushExtended(scan::F2);
    keys.pushExtended(scan::Down);  // onto BAR.ZIP
    keys.push('R');
    keys.push('y');
    keys.pushExtended(scan::F2);
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(backup(), withoutFoo());
    EXPECT_EQ(list(), crlf({" ---- Utilities ----", "", "GONE.ZIP      Not here"}));
}

TEST_F(SaveCommands, AnAreaWithAListPathIsBackedUpAsFaNumber) {
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    writeSysopArea();
    const std::string original = list();
    removeFoo();
    keys.pushExtended(scan::F2);
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(readHost(bbs.host("C:\\LISTS\\AREA12.LST")), withoutFoo());
    EXPECT_EQ(readHost(bbs.host("C:\\LISTS\\FA12.BAK")), original);
    EXPECT_EQ(readHost(areaHost("FILES.BAK")), "<none>");
    EXPECT_EQ(readHost(areaHost("FILES.BBS")), "<none>");
}

// --- leaving ------------------------------------------------------------------

// What a key does at the leave question: saves, leaves without saving, or
// leaves the question standing (the test then answers N).
enum class AtLeave { Saves, LeavesUnsaved, Stands };

struct LeaveAnswer {
    const char* what;
    int key;
    bool extended;
    AtLeave effect;
};

class LeaveQuestion : public SaveCommands, public ::testing::WithParamInterface<LeaveAnswer> {};

TEST_P(LeaveQuestion, SavesOnYesAndEnterOnly) {
    const LeaveAnswer& answer = GetParam();
    writeSysopArea();
    const std::string original = list();
    removeFoo();
    keys.push('q');
    if (answer.extended)
        keys.pushExtended(answer.key);
    else
        keys.push(answer.key);
    const bool stands = answer.effect == AtLeave::Stands;
    if (stands) keys.push('N');
    browse();

    EXPECT_TRUE(state->leave);
    const std::size_t readsOfTheAnswer = (answer.extended ? 2 : 1) + (stands ? 1 : 0);
    const platform::Console& asked = keys.screens.at(keys.screens.size() - readsOfTheAnswer);
    EXPECT_TRUE(popupAt(asked, 23, 9, {boxTop(32), kSaveQuestion, boxBottom(32)}));
    // A key that answers nothing leaves the question on the screen for the N.
    EXPECT_EQ(questionsAsked(), static_cast<int>(readsOfTheAnswer));
    if (answer.effect == AtLeave::Saves) {
        EXPECT_EQ(list(), withoutFoo());
        EXPECT_EQ(backup(), original);
    } else {
        EXPECT_EQ(list(), original);
        EXPECT_EQ(backup(), "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LeaveQuestion,
                         ::testing::Values(LeaveAnswer{"y", 'y', false, AtLeave::Saves},
                                           LeaveAnswer{"Y", 'Y', false, AtLeave::Saves},
                                           LeaveAnswer{"Enter", key::Enter, false, AtLeave::Saves},
                                           LeaveAnswer{"n", 'n', false, AtLeave::LeavesUnsaved},
                                           LeaveAnswer{"N", 'N', false, AtLeave::LeavesUnsaved},
                                           LeaveAnswer{"Space", ' ', false, AtLeave::Stands},
                                           LeaveAnswer{"x", 'x', false, AtLeave::Stands},
                                           LeaveAnswer{"F1", scan::F1, true, AtLeave::Stands},
                                           LeaveAnswer{"Alt-Y", scan::AltY, true, AtLeave::Stands}),
                         [](const auto& info) { return "answer" + std::to_string(info.index); });

TEST_F(SaveCommands, EscAtTheLeaveQuestionGoesBackToTheListWithEveryEditKept) {
    writeSysopArea();
    const std::string original = list();
    removeFoo();
    keys.push(key::Esc);
    keys.push(key::Esc);  // the reflex: a second Esc answers the question
    keys.push(key::Esc);  // and the list is still there to leave
    keys.push('y');
    browse();
    EXPECT_EQ(questionsAsked(), 2);
    // After the question's Esc the list came back, FOO.ZIP still removed.
    const platform::Console& back = keys.screens.at(keys.screens.size() - 2);
    EXPECT_TRUE(contains(windowRow(back, 3), "BAR.ZIP")) << windowRow(back, 3);
    EXPECT_NE(windowText(back, 23, 10, 34), kSaveQuestion);
    EXPECT_EQ(list(), withoutFoo());
    EXPECT_EQ(backup(), original);
}

TEST_F(SaveCommands, LeavingAnUnchangedListAsksNothing) {
    writeSysopArea();
    keys.push(' ');  // tags are not in the list
    keys.push('F');  // nor are dates
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(questionsAsked(), 0);
    EXPECT_EQ(backup(), "<none>");
}

TEST_F(SaveCommands, AnAreaWithoutAListLeavesWithoutAQuestionAndWritesNoPlaceholder) {
    bbs.writeAreas({area});
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(questionsAsked(), 0);
    EXPECT_EQ(list(), "<none>");
    EXPECT_EQ(backup(), "<none>");
}

TEST_F(SaveCommands, ThePlaceholderIsNeverWrittenIntoTheList) {
    // F2 after a change; the list that it stood in for is empty, or holds what O added.
    writeSysopArea();
    keys.push('R');
    keys.push('y');
    keys.push('R');
    keys.push('y');
    keys.push('R');
    keys.push('y');
    keys.push('R');
    keys.push('y');
    keys.push('R');
    keys.push('y');
    keys.pushExtended(scan::F2);
    keys.push(key::Esc);
    browse();
    EXPECT_EQ(app.table[0].name, "DUMMY.TXT") << "the placeholder still shows";
    EXPECT_EQ(list(), "");
    EXPECT_FALSE(state->isChanged());
}

TEST_F(SaveCommands, EditedDescriptionReachesTheListOnLeaving) {
    writeSysopArea();
    keys.pushExtended(scan::Down);
    keys.push(key::Enter);                   // the editor, on FOO.ZIP
    keys.pushExtended(scan::End);
    keys.pushText("!");
    keys.push(key::Esc);
    keys.push(key::Esc);
    keys.push('y');
    browse();
    EXPECT_EQ(list(), crlf({" ---- Utilities ----", "FOO.ZIP       The foo!", " >second line", "",
                            "BAR.ZIP       The bar", "GONE.ZIP      Not here"}));
}

// --- saves that fail ----------------------------------------------------------

TEST_F(SaveCommands, F2ThatCannotWriteSaysWhyAndKeepsBothFiles) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back(entryLine("F" + std::to_string(i) + ".ZIP", std::string(60, 'd')));
    writeArea(lines);
    testbbs::writeFile(areaHost("FILES.BAK"), "OLD.ZIP       the backup\r\n");
    const std::string original = list();
    const std::string report = inChild(
        [this] {
            keys.push('R');
            keys.push('y');
            keys.pushExtended(scan::F2);
            keys.push(' ');  // the message
            keys.push(key::Esc);
            keys.push('n');  // the question still comes: the list is still changed
            open();
            runBrowserLoop(*state);
            const platform::Console* screen = screenWith("Unable to save FILES.BBS:");
            return std::string(state->isChanged() ? "changed\n" : "unchanged\n") +
                   (screen ? windowLines(*screen) : "no message\n") + "questions:" + std::to_string(questionsAsked());
        },
        {.fileSizeLimit = 4096});
    EXPECT_EQ(report.rfind("changed\n", 0), 0u) << report;
    // Too long for one line of the window, the text goes into two lines of a
    // box centred over the list; the list is named as the BBS knows it and
    // where it is on the host.
    EXPECT_TRUE(contains(report, "\xBA Unable to save FILES.BBS: Cannot write C:\\FILES\\UTIL\\FILES.BBS ")) << report;
    EXPECT_TRUE(contains(report, " (" + areaHost("FILES.BBS") + "): File too large ")) << report;
    EXPECT_TRUE(contains(report, "questions:1")) << report;
    EXPECT_EQ(list(), original);
    EXPECT_EQ(backup(), "OLD.ZIP       the backup\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(bbs.host(area.downloadPath)))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), 2u) << "no temporary file is left behind";
}

TEST_F(SaveCommands, LeavingAfterAFailedSaveAsksAgain) {
    writeSysopArea();
    testbbs::writeFile(areaHost("FILES.BAK"), "OLD.ZIP       the backup\r\n");
    const std::string original = list();
    const std::string directory = bbs.host(area.downloadPath);
    const std::string elsewhere = bbs.root() + "/moved-away";
    removeFoo();
    open();
    // The list's directory goes away under the browser.
    std::filesystem::rename(directory, elsewhere);
    keys.push(key::Esc);
    keys.push('y');
    keys.push(' ');  // the message
    keys.push(key::Enter);   // asked again: yes again
    keys.push(' ');
    keys.push('n');  // no leaves, the list unsaved
    run();
    std::filesystem::rename(elsewhere, directory);

    EXPECT_TRUE(state->leave);
    EXPECT_EQ(questionsAsked(), 3);
    const platform::Console* screen = screenWith("Unable to save FILES.BBS: Cannot create a new");
    ASSERT_NE(screen, nullptr) << windowLines(keys.screens.back());
    EXPECT_TRUE(contains(windowLines(*screen), "No such file or directory")) << windowLines(*screen);
    // Asked again (the 8th key read: Down is two) over the list, with nothing
    // of the message box left around it.
    EXPECT_TRUE(popupAt(atKey(7), 23, 9, {boxTop(32), kSaveQuestion, boxBottom(32)}));
    EXPECT_FALSE(contains(windowLines(atKey(7)), "Unable to save")) << windowLines(atKey(7));
    EXPECT_TRUE(contains(windowRow(atKey(7), 3), "BAR.ZIP")) << windowLines(atKey(7));
    EXPECT_TRUE(state->isChanged());
    EXPECT_EQ(list(), original);
    EXPECT_EQ(backup(), "OLD.ZIP       the backup\r\n");
}

TEST_F(SaveCommands, F2AfterAFailedSaveTriesAgain) {
    writeSysopArea();
    const std::string original = list();
    const std::string directory = bbs.host(area.downloadPath);
    const std::string elsewhere = bbs.root() + "/moved-away";
    removeFoo();
    keys.pushExtended(scan::F2);
    keys.push(' ');
    open();
    std::filesystem::rename(directory, elsewhere);
    keys.push(key::Esc);
    keys.push('Z');  // answers nothing: the question stands
    keys.push('N');  // leaves unsaved
    run();
    EXPECT_TRUE(state->isChanged());
    std::filesystem::rename(elsewhere, directory);

    keys.pushExtended(scan::F2);
    keys.push(key::Esc);
    state->leave = false;
    run();
    EXPECT_FALSE(state->isChanged());
    EXPECT_EQ(list(), withoutFoo());
    EXPECT_EQ(backup(), original);
}

class CutList : public SaveCommands {
protected:
    // A description of 17 lines of 99 characters: past what an entry holds.
    void writeCutArea() {
        std::vector<std::string> lines{"BIG.ZIP       " + std::string(99, 'a')};
        for (int i = 0; i < 16; ++i) lines.push_back(" >" + std::string(99, 'b'));
        lines.push_back("NEXT.ZIP      next");
        writeArea(lines);
    }
    static constexpr const char* kWhy = "FILES.BBS cannot be saved: it did not fit in memory when it was read";

    // Past the message of the opening, the last entry removed.
    void removeTheLastEntry() {
        keys.push(' ');
        keys.pushExtended(scan::End);
        keys.push('R');
        keys.push('y');
    }
    // F2, its refusal read, and leaving without saving.
    void tryF2AndLeaveUnsaved() {
        keys.pushExtended(scan::F2);
        keys.push(' ');
        keys.push(key::Esc);
        keys.push('n');
    }
};

TEST_F(CutList, IsToldWhenItOpens) {
    writeCutArea();
    keys.push(' ');
    keys.push(key::Esc);
    browse();
    ASSERT_TRUE(state->listIncomplete);
    EXPECT_TRUE(anyScreenShows("Only the first 2 entries of this list could be read"));
    EXPECT_TRUE(anyScreenShows("Saving is off for this visit"));
    EXPECT_EQ(questionsAsked(), 0);
}

TEST_F(CutList, IsNeverWrittenBackByF2) {
    writeCutArea();
    const std::string original = list();
    removeTheLastEntry();
    tryF2AndLeaveUnsaved();
    browse();
    ASSERT_TRUE(state->listIncomplete);
    EXPECT_TRUE(anyScreenShows(kWhy));
    EXPECT_TRUE(anyScreenShows("Saving it would lose what did not fit; the file on disk stays as it was."));
    EXPECT_EQ(list(), original);
    EXPECT_EQ(backup(), "<none>");
}

TEST_F(CutList, IsNeverWrittenBackOnLeaving) {
    writeCutArea();
    const std::string original = list();
    removeTheLastEntry();
    keys.push(key::Esc);
    keys.push('y');
    keys.push(' ');  // why not
    keys.push('n');  // asked again; no leaves
    browse();
    EXPECT_EQ(questionsAsked(), 2);
    EXPECT_TRUE(anyScreenShows(kWhy));
    EXPECT_TRUE(state->leave);
    EXPECT_EQ(list(), original);
    EXPECT_EQ(backup(), "<none>");
}

TEST_F(CutList, LongMessagesAreWrappedInsideTheWindow) {
    writeCutArea();
    drawMainFrame(console, app.settings, true);
    removeTheLastEntry();
    tryF2AndLeaveUnsaved();
    browse();
    const platform::Console* screen = screenWith(kWhy);
    ASSERT_NE(screen, nullptr);
    // The box stands whole inside the frame, its borders in their columns.
    int boxRows = 0;
    for (int row = 1; row <= 21; ++row) {
        const std::string text = windowRow(*screen, row);
        if (contains(text, "\xBA ")) {
            ++boxRows;
            EXPECT_EQ(screen->cell(80, row + 2).ch, 0xBA) << "the frame stays";
        }
    }
    EXPECT_GE(boxRows, 3);
}

}  // namespace
}  // namespace bw::ui::test
