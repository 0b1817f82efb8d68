/*
 * Runs real shell commands through the runner's three ways of starting one and checks the status
 * each returns and what it does with the terminal and with signals. run calls the before and after
 * hooks around the command; runUnattended and runInDirectory keep the command from the terminal,
 * and the latter also gives it a process group of its own. Many of the commands report through
 * files in a scratch directory, because an unattended one has no output to show. The quoting of
 * words is tried first, and the recording runner that stands in for the shell in other tests comes
 * last.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/interruption.h"

#include "platform_scratch.h"
#include "support/recording_command_runner.h"

namespace bw::platform {
namespace {

using test::readFile;
using test::ScratchDir;

TEST(ShellQuote, Forms) {
    EXPECT_EQ(shellQuote(""), "''");
    EXPECT_EQ(shellQuote("FOO.ZIP"), "'FOO.ZIP'");
    // Nothing can be escaped inside single quotes, so a quote in the word closes the quoted part,
    // adds an escaped quote and opens a new part. The word a;b'c therefore becomes 'a;b', then \',
    // then 'c'.
    EXPECT_EQ(shellQuote("a;b'c"), "'a;b'\\''c'");
    EXPECT_EQ(shellQuote("''"), "''\\'''\\'''");
}

// Every word must reach the program byte for byte, and nothing in it may run.
TEST(ShellQuote, WordsPassThroughTheShellUnchanged) {
    ScratchDir dir;
    const std::string words[] = {
        "$(touch pwned).zip", "a;b'c", "`touch pwned`", "x\"y\\z$HOME", "*", " two  blanks ", "-n",
        "'", "\n;touch pwned\n", "\xE1\xFB\xAF", "C:\\FILES\\FOO.ZIP", "a > pwned", "|| touch pwned &",
    };
    ShellCommandRunner runner;
    for (const auto& word : words) {
        std::string out = dir.at("out");
        // The line first changes into the scratch directory, so a word that got loose would leave
        // pwned there. printf %s adds no newline, so the file can equal the word exactly, and as
        // the word comes after the format, -n is not taken for an option.
        std::string line = "cd " + shellQuote(dir.path()) + " && printf %s " + shellQuote(word) + " > " +
                           shellQuote(out);
        EXPECT_EQ(runner.run(line), 0) << word;
        EXPECT_EQ(readFile(out), word);
        EXPECT_FALSE(std::filesystem::exists(dir.at("pwned"))) << word;
    }
}

TEST(ShellCommandRunner, ReturnsTheStatusAndHandsTheTerminalOverAroundTheRun) {
    ScratchDir dir;
    std::vector<std::string> events;
    ShellCommandRunner runner;
    runner.before = [&] { events.push_back("before"); };
    runner.after = [&] {
        // Looking for the file here shows that the hook is called after the command has finished,
        // not merely after it was started.
        events.push_back(std::filesystem::exists(dir.at("made")) ? "after, made" : "after, nothing");
    };
    EXPECT_EQ(runner.run("touch " + shellQuote(dir.at("made"))), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after, made"}));
    EXPECT_EQ(runner.run("exit 3"), 3);
    EXPECT_EQ(runner.run(std::string("touch ") + shellQuote(dir.at("x")) + " > " + nullDevice()), 0);
    EXPECT_EQ(runner.run("kill -INT $$"), 128 + SIGINT);  // the child gets Ctrl-C as usual
    // The length 18 keeps the zero byte and the text behind it. Passed on as a C string the line
    // would end at exit 0 and return 0, so -1 shows that it was refused.
    EXPECT_EQ(runner.run(std::string("exit 0\0touch pwned", 18)), -1);
    // Five runs with two hooks each make ten, so the hooks are called around the refused line too.
    EXPECT_EQ(events.size(), 10u);
}

// What needs no operator gets no terminal: nothing to read, nothing shown,
// no /dev/tty to ask on, and the terminal is never handed over for it.
TEST(ShellCommandRunner, AnUnattendedRunHasNoTerminalAndLeavesTheScreenAlone) {
    ScratchDir dir;
    int handovers = 0;
    ShellCommandRunner runner;
    runner.before = [&] { ++handovers; };
    runner.after = [&] { ++handovers; };
    const std::string report = dir.at("report");
    // The report goes through descriptor 3, as the standard streams are what is being examined. $$
    // stays the number of the outer shell inside $( ), so readlink looks at that shell's streams
    // and not at its own.
    const std::string line = "exec 3> " + shellQuote(report) +
                             "; streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); echo \"$streams\" >&3"
                             "; if (exec 4</dev/tty) 2>/dev/null; then echo tty >&3; else echo no-tty >&3; fi"
                             "; if read answer; then echo read >&3; else echo eof >&3; fi";
    EXPECT_EQ(runner.runUnattended(line), 0);
    EXPECT_EQ(readFile(report), "/dev/null\n/dev/null\n/dev/null\nno-tty\neof\n");
    EXPECT_EQ(runner.runUnattended("exit 3"), 3);
    EXPECT_EQ(runner.runUnattended(std::string("exit 0\0touch pwned", 18)), -1);
    EXPECT_EQ(handovers, 0);
}

// The nightly packer: it starts in its directory, reads nothing, has no
// terminal to ask on, writes where the program writes, and has a process
// group of its own, which a signal noted while it runs ends whole.
TEST(ShellCommandRunner, ARunInADirectoryHasItsOwnGroupAndEndsWithANotedSignal) {
    ScratchDir dir;
    ShellCommandRunner runner;
    const std::string report = dir.at("report");
    // The last part compares the process group of the shell with that of its parent, this test
    // program. tr removes the padding that ps puts before the number.
    const std::string line = "exec 3> " + shellQuote(report) +
                             "; pwd >&3; readlink /proc/$$/fd/0 >&3"
                             "; if (exec 4</dev/tty) 2>/dev/null; then echo tty >&3; else echo no-tty >&3; fi"
                             "; if [ \"$(ps -o pgid= -p $$ | tr -d ' ')\" = \"$(ps -o pgid= -p $PPID | tr -d ' ')\" ]"
                             "; then echo shared >&3; else echo own >&3; fi";
    EXPECT_EQ(runner.runInDirectory(line, dir.path()), 0);
    EXPECT_EQ(readFile(report), dir.path() + "\n/dev/null\nno-tty\nown\n");
    EXPECT_EQ(runner.runInDirectory("exit 5", dir.path()), 5);
    // The command itself would return 0, so 126 tells that the directory could not be entered.
    EXPECT_EQ(runner.runInDirectory("exit 0", dir.at("missing")), 126);

    // This has to exist before the run below, whose command sends SIGTERM to its parent, this
    // process. The signal then comes out of runInDirectory as an Interruption.
    InterruptionSignals signals;
    const std::string late = dir.at("late");
    const std::string started = dir.at("started");
    try {
        // The command leaves a process in the background that would make `late` after a second,
        // makes `started`, signals its parent and waits. `started` shows that it really ran before
        // it was stopped.
        runner.runInDirectory("(sleep 1; touch " + shellQuote(late) + ") & touch " + shellQuote(started) +
                                  "; kill -TERM $PPID; wait",
                              dir.path());
        ADD_FAILURE() << "the run waited for its command";
    } catch (const Interruption& stop) {
        EXPECT_EQ(stop.signal(), SIGTERM);
    }
    EXPECT_TRUE(std::filesystem::exists(started));
    // The background process needs one second, so after one and a half a missing file means that
    // it was ended with its group.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(std::filesystem::exists(late)) << "a process of the command's group outlived it";
}

// A plain signal handler may write to an object of this type; the test reads it after the run.
volatile sig_atomic_t interrupted = 0;
void onInterrupt(int) { interrupted = 1; }

TEST(ShellCommandRunner, InterruptDuringTheRunIsTheChildsAlone) {
    struct sigaction handler{}, previous{};
    handler.sa_handler = onInterrupt;
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(::sigaction(SIGINT, &handler, &previous), 0);
    interrupted = 0;
    ShellCommandRunner runner;
    // $PPID is this process, so the signal arrives here while the command runs. The handler above
    // must not see it, and the command still ends with its own status 4.
    EXPECT_EQ(runner.run("kill -INT $PPID; exit 4"), 4);
    EXPECT_EQ(interrupted, 0);
    struct sigaction now{};
    ::sigaction(SIGINT, nullptr, &now);
    // Asking with a null action reads the setting without changing it. The run has to put back the
    // handler it found, or Ctrl-C would behave differently in the program afterwards.
    EXPECT_EQ(now.sa_handler, &onInterrupt);
    ::sigaction(SIGINT, &previous, nullptr);
}

TEST(RecordingCommandRunner, TellsWhichLinesRanWithoutTheTerminal) {
    bw::test::RecordingCommandRunner runner;
    runner.run("view 'A.JPG'");
    runner.runUnattended("unzip -e 'A.ZIP' FILE_ID.DIZ > /dev/null");
    EXPECT_EQ(runner.commands, (std::vector<std::string>{"view 'A.JPG'", "unzip -e 'A.ZIP' FILE_ID.DIZ > /dev/null"}));
    // The two lists run in step: the entry at an index tells how the line at the same index of
    // `commands` was run.
    EXPECT_EQ(runner.unattended, (std::vector<bool>{false, true}));
}

TEST(RecordingCommandRunner, RecordsAndRunsTheHook) {
    bw::test::RecordingCommandRunner runner;
    std::vector<std::string> seen;
    // The hook is given the line itself, so a test can act in the program's place, for example by
    // making the file it would have made.
    runner.onRun = [&](const std::string& line) { seen.push_back(line); };
    EXPECT_EQ(runner.run("unzip -o 'A.ZIP' FILE_ID.DIZ > /dev/null"), 0);
    EXPECT_EQ(runner.run("second"), 0);
    EXPECT_EQ(runner.commands, (std::vector<std::string>{"unzip -o 'A.ZIP' FILE_ID.DIZ > /dev/null", "second"}));
    EXPECT_EQ(seen, runner.commands);
}

}  // namespace
}  // namespace bw::platform
