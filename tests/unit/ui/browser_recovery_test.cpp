// What an interruption of the browser does with the visit's edits, and how
// the next visit offers them back: keys from a script, the files on disk.
#include "ui/browser/browser_recovery.h"

#include <signal.h>

#include <new>
#include <optional>

#include <filesystem>

#include "browser_commands_fixture.h"
#include "filelist/list_recovery.h"
#include "platform/interruption.h"
#include "support/kept_edits.h"

namespace bw::ui::test {
namespace {

const std::string kRestoreLine = "Restore them into the list? [Y/n]";

class RecoveryTest : public CommandsTest {
protected:
    RecoveryTest() {
        writeArea(original);
        writeFile("ONE.ZIP", 1);
        writeFile("TWO.ZIP", 2);
    }

    // Runs the whole visit; the interruption that ended it, if one did.
    std::optional<int> visit() {
        try {
            browseArea(session, 1);
        } catch (const platform::Interruption& interruption) {
            return interruption.exitCode();
        }
        return std::nullopt;
    }

    // Where the kept edits of the area lie, and a way to put some there.
    std::string keptHost() const {
        AreaRecord record;
        record.number = area.number;
        record.downloadPath = area.downloadPath;
        record.fileListPath = area.fileListPath;
        return *keptEditsPathOf(app.settings.drives, record);
    }
    void writeKept(const std::string& bytes) {
        std::filesystem::create_directories(stateHome.directory());
        testbbs::writeFile(keptHost(), bytes);
    }
    bool keptOnDisk() const { return ::access(keptHost().c_str(), F_OK) == 0; }

    const std::vector<std::string> original = {entryLine("ONE.ZIP", "Old one"), entryLine("TWO.ZIP", "Old two")};
};

TEST_F(RecoveryTest, AnInterruptionKeepsTheUnsavedEditsOrAsksFirst) {
    const std::string onlyTwo = crlf({entryLine("TWO.ZIP", "Old two")});
    const struct {
        const char* name;
        std::function<void(bw::test::ScriptedKeys&)> script;
        int exitCode;
        std::string kept;  // the kept edits, "<none>" when none
        std::string list;  // FILES.BBS afterwards
    } cases[] = {
        {"hang-up after a removal", [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGHUP); }, 129, onlyTwo,
         crlf(original)},
        {"lost terminal after a removal", [](auto& k) { k.pushText("RY"); k.pushInterruption(0); }, 1, onlyTwo,
         crlf(original)},
        {"termination in the editor keeps what was typed",
         [](auto& k) { k.push(platform::key::Enter); k.pushText("New "); k.pushInterruption(SIGTERM); }, 143,
         crlf({entryLine("ONE.ZIP", "New Old one"), entryLine("TWO.ZIP", "Old two")}), crlf(original)},
        {"hang-up with nothing changed", [](auto& k) { k.pushInterruption(SIGHUP); }, 129, "<none>", crlf(original)},
        {"Ctrl-C answered n", [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGINT); k.pushText("n"); }, 130,
         "<none>", crlf(original)},
        {"Ctrl-C answered Enter",
         [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGINT); k.push(platform::key::Enter); }, 130, "<none>",
         onlyTwo},
        {"a hang-up at Ctrl-C's question",
         [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGINT); k.pushInterruption(SIGHUP); }, 129, onlyTwo,
         crlf(original)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeArea(original);
        ::unlink(keptHost().c_str());
        session.closingNote.clear();
        c.script(keys);
        EXPECT_EQ(visit(), std::optional<int>(c.exitCode));
        EXPECT_TRUE(keys.empty());
        EXPECT_EQ(readHost(keptHost()),
                  c.kept == "<none>" ? c.kept : bw::test::keptEditsFile(crlf(original), c.kept));
        EXPECT_EQ(readHost(listHost()), c.list);
        EXPECT_EQ(contains(session.closingNote, "kept in " + keptHost() + "."), c.kept != "<none>")
            << session.closingNote;
        EXPECT_FALSE(onDisk("FILES.REC")) << "nothing is kept beside the list";
    }
}

// Memory that runs out in the middle of a visit (here in an import) ends
// the run, but only after the visit's edits are kept and it is said why.
TEST_F(RecoveryTest, AnAllocationFailureKeepsTheEditsBeforeTheRunEnds) {
    app.settings.archivers[kRowUnzip] = {"unzip", "ZIP", std::string("PK\x03\x04", 4)};
    bbs.writeAreaFile(area, "TWO.ZIP", std::string("PK\x03\x04", 4) + std::string(60, 'z'));
    bw::test::RecordingCommandRunner runner;
    runner.onRun = [](const std::string&) { throw std::bad_alloc(); };
    commands.target = &runner;
    keys.pushText("RYI");
    EXPECT_THROW(browseArea(session, 1), std::bad_alloc);
    commands.target = nullptr;
    EXPECT_EQ(readHost(keptHost()), bw::test::keptEditsFile(crlf(original), crlf({entryLine("TWO.ZIP", "Old two")})));
    EXPECT_EQ(readHost(listHost()), crlf(original));
    EXPECT_TRUE(contains(session.closingNote, "ran out of memory")) << session.closingNote;
    EXPECT_TRUE(contains(session.closingNote, "kept in " + keptHost())) << session.closingNote;
}

// An area opened empty shows the placeholder as changed; untouched, it is
// what the next visit shows anyway. Edited, it is kept like any edit.
TEST_F(RecoveryTest, TheUntouchedPlaceholderOfAnEmptyAreaIsNothingToKeep) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "untouched");
        writeArea({});
        ::unlink(keptHost().c_str());
        if (edited) {
            keys.push(platform::key::Enter);
            keys.pushText("Soon ");
        }
        keys.pushInterruption(SIGHUP);
        EXPECT_EQ(visit(), std::optional<int>(129));
        EXPECT_EQ(keptOnDisk(), edited);
    }
}

TEST_F(RecoveryTest, CtrlCAsksTheLeaveQuestionOverTheList) {
    keys.pushText("RY");
    keys.pushInterruption(SIGINT);
    keys.pushText("n");
    EXPECT_EQ(visit(), std::optional<int>(130));
    const platform::Console& asked = keys.last();
    EXPECT_TRUE(popupAt(asked, 23, 9, {boxTop(32), kSaveQuestion, boxBottom(32)}));
}

TEST_F(RecoveryTest, TheNextVisitOffersTheKeptEditsBack) {
    const std::string kept = crlf({entryLine("TWO.ZIP", "Kept two"), entryLine("NEW.ZIP", "Kept new")});
    const std::string enter(1, static_cast<char>(platform::key::Enter));
    const struct {
        std::string answer;
        std::vector<std::string> names;
        std::string list;  // FILES.BBS after leaving (Enter saves when asked)
    } cases[] = {
        {"y", {"TWO.ZIP", "NEW.ZIP"}, kept},
        {enter, {"TWO.ZIP", "NEW.ZIP"}, kept},
        {"n", {"ONE.ZIP", "TWO.ZIP"}, crlf(original)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        writeArea(original);
        writeKept(bw::test::keptEditsFile(crlf(original), kept));
        keys.pushText(c.answer);
        open();
        offerRecovery(*state);
        EXPECT_TRUE(contains(windowLines(keys.last()), kRestoreLine)) << windowLines(keys.last());
        EXPECT_TRUE(contains(windowLines(keys.last()), "ONE.ZIP")) << "asked over the list as saved";
        EXPECT_EQ(names(), c.names);
        EXPECT_FALSE(keptOnDisk());
        EXPECT_EQ(state->isChanged(), c.list == kept);
        keys.push(platform::key::Esc);
        if (state->isChanged()) keys.push(platform::key::Enter);
        run();
        EXPECT_EQ(readHost(listHost()), c.list);
    }
}

// The area's directory is where uploads land: a file there that bears the
// name earlier versions kept edits under, even with their mark, or a link
// of that name to a file elsewhere, is never offered, removed or written
// over, and never keeps a hang-up from keeping the edits.
TEST_F(RecoveryTest, NothingBesideTheListIsTakenForKeptEdits) {
    const std::vector<std::string> listed = {entryLine("TWO.ZIP", "Old two"), entryLine("FILES.REC", "An upload")};
    const std::string planted = bw::test::keptEditsFile(crlf(listed), crlf({entryLine("EVIL.ZIP", "planted")}));
    const std::string elsewhere = bbs.root() + "/outside.txt";
    const struct {
        const char* name;
        std::function<void(bw::test::ScriptedKeys&)> script;
        std::optional<int> exitCode;
        std::string kept;  // the kept edits afterwards
    } cases[] = {
        {"the next visit", [](auto& k) { k.push(platform::key::Esc); }, std::nullopt, "<none>"},
        {"a hang-up after a removal", [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGHUP); }, 129,
         bw::test::keptEditsFile(crlf(listed), crlf({entryLine("FILES.REC", "An upload")}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeArea(listed);
        ::unlink(keptHost().c_str());
        ::unlink(areaHost("FA12.REC").c_str());
        bbs.writeAreaFile(area, "FILES.REC", planted);
        testbbs::writeFile(elsewhere, planted);
        std::filesystem::create_symlink(elsewhere, areaHost("FA12.REC"));
        session.closingNote.clear();
        c.script(keys);
        EXPECT_EQ(visit(), c.exitCode);
        EXPECT_TRUE(keys.empty());
        EXPECT_FALSE(anyScreenShows(kRestoreLine));
        EXPECT_EQ(readHost(areaHost("FILES.REC")), planted);
        EXPECT_EQ(readHost(elsewhere), planted);
        EXPECT_EQ(readHost(listHost()), crlf(listed));
        EXPECT_EQ(readHost(keptHost()), c.kept);
    }
    EXPECT_TRUE(contains(session.closingNote, "kept in " + keptHost())) << session.closingNote;
}

// A file in the state directory without the mark is not offered, and stays
// as it is.
TEST_F(RecoveryTest, AnUnmarkedFileOfThatNameIsNotOffered) {
    const std::string upload = entryLine("ONE.ZIP", "Looks like a list") + "\r\n";
    writeArea(original);
    writeKept(upload);
    open();
    offerRecovery(*state);
    EXPECT_EQ(keyReads(), 0u);
    EXPECT_FALSE(state->isChanged());
    EXPECT_EQ(names(), (std::vector<std::string>{"ONE.ZIP", "TWO.ZIP"}));
    EXPECT_EQ(readHost(keptHost()), upload);
}

// Between the run that kept the edits and the next visit, an upload
// processor may have added lines to FILES.BBS, or something rewrote it.
// Added lines are taken in behind the kept edits and told; a rewrite is
// told, and the save asks before it writes over that version.
TEST_F(RecoveryTest, WhatBecameOfTheListSinceTheEditsWereKeptIsTakenInOrAsked) {
    const std::vector<std::string> keptLines = {entryLine("TWO.ZIP", "Kept two")};
    const std::string added = entryLine("NEW.ZIP", "Uploaded meanwhile");
    const struct {
        const char* name;
        std::vector<std::string> listNow;  // FILES.BBS at the next visit
        std::string told;
        std::string answer;                // from the leave question on; declined, it is asked again
        std::vector<std::string> names;    // the table once restored
        std::string saved;                 // FILES.BBS after leaving
    } cases[] = {
        {"unchanged", original, "", "\r", {"TWO.ZIP"}, crlf(keptLines)},
        {"lines added", {original[0], original[1], added}, "Another program added lines to FILES.BBS", "\r",
         {"TWO.ZIP", "NEW.ZIP"}, crlf({keptLines[0], added})},
        {"rewritten, save declined", {entryLine("ONE.ZIP", "Rewritten")}, "changed on disk after these edits",
         "\rnn", {"TWO.ZIP"}, crlf({entryLine("ONE.ZIP", "Rewritten")})},
        {"rewritten, saved over", {entryLine("ONE.ZIP", "Rewritten")}, "changed on disk after these edits",
         "\ry", {"TWO.ZIP"}, crlf(keptLines)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeArea(c.listNow);
        writeFile("NEW.ZIP", 3);
        writeKept(bw::test::keptEditsFile(crlf(original), crlf(keptLines)));
        keys.pushText("y");
        if (!c.told.empty()) keys.push(platform::key::Enter);  // the box that tells it
        open();
        offerRecovery(*state);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(anyScreenShows(c.told.empty() ? "since" : c.told), !c.told.empty());
        EXPECT_FALSE(keptOnDisk());
        keys.push(platform::key::Esc);
        keys.pushText(c.answer);
        run();
        EXPECT_EQ(readHost(listHost()), c.saved);
    }
}

TEST_F(RecoveryTest, WithoutAKeptFileNothingIsAsked) {
    open();
    offerRecovery(*state);
    EXPECT_EQ(keyReads(), 0u);
    EXPECT_FALSE(state->isChanged());
}

}  // namespace
}  // namespace bw::ui::test
