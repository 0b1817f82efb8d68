// What an interruption of the browser does with the visit's edits, and how
// the next visit offers them back: keys from a script, the files on disk.
#include "ui/browser_recovery.h"

#include <signal.h>

#include <optional>

#include "browser_commands_fixture.h"
#include "platform/interruption.h"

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

    const std::vector<std::string> original = {entryLine("ONE.ZIP", "Old one"), entryLine("TWO.ZIP", "Old two")};
};

TEST_F(RecoveryTest, AnInterruptionKeepsTheUnsavedEditsOrAsksFirst) {
    const std::string onlyTwo = crlf({entryLine("TWO.ZIP", "Old two")});
    const struct {
        const char* name;
        std::function<void(bw::test::ScriptedKeys&)> script;
        int exitCode;
        std::string kept;  // FILES.REC, "<none>" when none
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
        ::unlink(areaHost("FILES.REC").c_str());
        session.closingNote.clear();
        c.script(keys);
        EXPECT_EQ(visit(), std::optional<int>(c.exitCode));
        EXPECT_TRUE(keys.empty());
        EXPECT_EQ(readHost(areaHost("FILES.REC")), c.kept);
        EXPECT_EQ(readHost(listHost()), c.list);
        EXPECT_EQ(contains(session.closingNote, "kept in C:\\FILES\\UTIL\\FILES.REC"), c.kept != "<none>")
            << session.closingNote;
    }
}

// An area opened empty shows the placeholder as changed; untouched, it is
// what the next visit shows anyway. Edited, it is kept like any edit.
TEST_F(RecoveryTest, TheUntouchedPlaceholderOfAnEmptyAreaIsNothingToKeep) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "untouched");
        writeArea({});
        ::unlink(areaHost("FILES.REC").c_str());
        if (edited) {
            keys.push(platform::key::Enter);
            keys.pushText("Soon ");
        }
        keys.pushInterruption(SIGHUP);
        EXPECT_EQ(visit(), std::optional<int>(129));
        EXPECT_EQ(onDisk("FILES.REC"), edited);
    }
}

TEST_F(RecoveryTest, CtrlCAsksTheLeaveQuestionOverTheList) {
    keys.pushText("RY");
    keys.pushInterruption(SIGINT);
    keys.pushText("n");
    EXPECT_EQ(visit(), std::optional<int>(130));
    const platform::Console& asked = keys.last();
    EXPECT_TRUE(popupAt(asked, 23, 9, {boxTop(32), "\xBA Save modified FILES.BBS? [Y/n] \xBA", boxBottom(32)}));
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
        bbs.writeAreaFile(area, "FILES.REC", kept);
        keys.pushText(c.answer);
        open();
        offerRecovery(*state);
        EXPECT_TRUE(contains(windowLines(keys.last()), kRestoreLine)) << windowLines(keys.last());
        EXPECT_TRUE(contains(windowLines(keys.last()), "ONE.ZIP")) << "asked over the list as saved";
        EXPECT_EQ(names(), c.names);
        EXPECT_FALSE(onDisk("FILES.REC"));
        EXPECT_EQ(state->isChanged(), c.list == kept);
        keys.push(platform::key::Esc);
        if (state->isChanged()) keys.push(platform::key::Enter);
        run();
        EXPECT_EQ(readHost(listHost()), c.list);
    }
}

// A file that the list names is the sysop's, even when an upload bears the
// recovery file's name: it is never offered, removed or written over.
TEST_F(RecoveryTest, AListedFileOfThatNameIsNeverTakenForKeptEdits) {
    const std::vector<std::string> listed = {entryLine("TWO.ZIP", "Old two"), entryLine("FILES.REC", "An upload")};
    const std::string upload = "the uploader's own bytes\r\n";
    const struct {
        const char* name;
        std::function<void(bw::test::ScriptedKeys&)> script;
        std::optional<int> exitCode;
    } cases[] = {
        {"the next visit", [](auto& k) { k.push(platform::key::Esc); }, std::nullopt},
        {"a hang-up after a removal", [](auto& k) { k.pushText("RY"); k.pushInterruption(SIGHUP); }, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeArea(listed);
        bbs.writeAreaFile(area, "FILES.REC", upload);
        session.closingNote.clear();
        c.script(keys);
        EXPECT_EQ(visit(), c.exitCode);
        EXPECT_TRUE(keys.empty());
        EXPECT_FALSE(anyScreenShows(kRestoreLine));
        EXPECT_EQ(readHost(areaHost("FILES.REC")), upload);
        EXPECT_EQ(readHost(listHost()), crlf(listed));
    }
    EXPECT_TRUE(contains(session.closingNote, "could not be kept")) << session.closingNote;
}

TEST_F(RecoveryTest, WithoutAKeptFileNothingIsAsked) {
    open();
    offerRecovery(*state);
    EXPECT_EQ(keyReads(), 0u);
    EXPECT_FALSE(state->isChanged());
}

}  // namespace
}  // namespace bw::ui::test
