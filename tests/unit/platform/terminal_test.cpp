/*
 * Drives a terminal device against a pseudo-terminal: a test types bytes and compares the codes
 * readKey returns, or presents a Console and searches the bytes takeOutput collects. Taking the
 * output also empties it, so a check sees just what was sent since the last take. The tests read
 * the terminal's settings before, during and after the device's run. The restore stack belongs to
 * the whole process, so signals meant to end a process are raised in forked children, which report
 * through a pipe or the shared terminal.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <cstring>
#include <string>

#include "platform/interruption.h"
#include "platform/keys.h"
#include "platform/terminal_restore.h"
#include "support/console_pty.h"
#include "support/text_lines.h"

namespace bw::platform {
namespace {

using bw::test::ConsolePty;

// Input and output are the same slave descriptor, so typed bytes reach readKey and drawn bytes
// reach takeOutput. Declare the pty before the device, so that the device is destroyed first.
TerminalOptions optionsFor(const ConsolePty& pty, const char* type = "xterm-256color") {
    TerminalOptions options;
    options.inputFd = pty.slave();
    options.outputFd = pty.slave();
    options.terminalType = type;
    options.guardProcess = false;
    return options;
}

using bw::test::contains;

::testing::AssertionResult startsOn(TerminalDevice& device) {
    const Result<> started = device.start();
    if (started) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << started.reason();
}

// The pseudo-terminal's settings as they stand.
struct termios settingsOf(const ConsolePty& pty) {
    struct termios settings {};
    EXPECT_EQ(::tcgetattr(pty.slave(), &settings), 0) << std::strerror(errno);
    return settings;
}

class Terminal : public ::testing::Test {
protected:
    // The expected bytes are UTF-8 in both directions, so the caller's own locale must not decide;
    // the 1 overwrites a value already set.
    void SetUp() override { ::setenv("LC_ALL", "C.UTF-8", 1); }
};

TEST_F(Terminal, StartFailsCleanlyWithoutATerminal) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TerminalOptions options;
    options.inputFd = fds[0];
    options.outputFd = fds[1];
    options.guardProcess = false;
    TerminalDevice device(options);
    const Result<> started = device.start();
    EXPECT_FALSE(started);
    EXPECT_FALSE(device.running());
    EXPECT_EQ(started.reason(), "not a terminal");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(Terminal, ShowsCp437AsUnicodeAndSendsNothingForAnUnchangedScreen) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    Console console;
    console.setCursorShape(CursorShape::None);
    // PC colours number blue 1 and red 4, ANSI colours the other way round. Foreground 14 is
    // bright 8 plus 6, which is ANSI 3 and so 93; background 4 is ANSI 1 and so 41. The 128 adds
    // blink.
    console.setColors({14 + 128, 4});
    console.write("\xC9\xCD\xBB\xBA \xAF \xFB \xE1 ");
    console.writeGlyphs("\x07\x1B");  // text from a file: pictures, never controls
    device.present(console);
    const std::string first = pty.takeOutput();
    EXPECT_TRUE(contains(first, "\u2554\u2550\u2557\u2551 \u00BB \u221A \u00DF")) << first;
    EXPECT_TRUE(contains(first, "\u2022\u2190"));
    EXPECT_FALSE(contains(first, "\a"));
    EXPECT_TRUE(contains(first, "[5m") || contains(first, ";5m")) << "blink";
    EXPECT_TRUE(contains(first, "93m")) << "bright yellow";
    EXPECT_TRUE(contains(first, "41m")) << "red background";

    device.present(console);
    EXPECT_EQ(pty.takeOutput(), "");

    console.gotoXY(1, 2);
    console.write("x");
    device.present(console);
    const std::string change = pty.takeOutput();
    EXPECT_TRUE(contains(change, "x"));
    // One row alone holds 80 cells, so fewer than 80 bytes means that not even the changed row was
    // sent in full.
    EXPECT_LT(change.size(), 80u) << change;
    device.stop();
}

TEST_F(Terminal, EightColourTerminalsShowBrightColoursInBold) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty, "linux"));
    ASSERT_TRUE(startsOn(device));
    Console console;
    // Colour 9 is bright 8 plus blue 1. With eight colours there is no code for the bright half,
    // so bold, parameter 1, has to carry it; it may stand alone, last or first in its sequence.
    console.setColors({9, 0});
    console.write("bright blue");
    device.present(console);
    const std::string out = pty.takeOutput();
    EXPECT_TRUE(contains(out, "bright blue"));
    EXPECT_TRUE(contains(out, "\x1B[1m") || contains(out, ";1m") || contains(out, "[1;")) << out;
    device.stop();
}

TEST_F(Terminal, ReadsKeysAsPcCodes) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    // In order: ESC [ B is Down, then q, ESC O P is F1, ESC t is Alt-T, 0x13 is Ctrl-S, 0x7F is
    // Backspace, a return is Enter, and C3 9F is the UTF-8 sharp s, 0xE1 in code page 437. An
    // extended key comes back in two reads, prefix first, so these eight keys give eleven codes.
    pty.type("\x1B[Bq\x1BOP\x1Bt\x13\x7F\r\xC3\x9F");
    const int expected[] = {kExtendedPrefix, scan::Down, 'q',       kExtendedPrefix, scan::F1, kExtendedPrefix,
                            scan::AltT,      key::CtrlS, key::Backspace, key::Enter,   0xE1};
    for (int code : expected) EXPECT_EQ(device.readKey(), code);
    pty.type("\x1B");
    EXPECT_EQ(device.readKey(), key::Esc);  // decided by the pause
    device.stop();
}

// Ctrl-Space arrives as the extended key whose scan code has Ctrl-C's number:
// it is a key like any other and must not end the program.
TEST_F(Terminal, CtrlSpaceIsNoCtrlC) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    // The length is given because a string made from the literal alone would end at its leading
    // zero byte and type nothing.
    pty.type(std::string("\0x", 2));
    EXPECT_EQ(device.readKey(), kExtendedPrefix);
    EXPECT_EQ(device.readKey(), scan::CtrlAt);
    EXPECT_EQ(device.readKey(), 'x');
    device.stop();
}

TEST_F(Terminal, StopRestoresTheSettingsAndLeavesTheLastScreenReadable) {
    ConsolePty pty(80, 25);
    const struct termios before = settingsOf(pty);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    Console console;
    console.write("Thank you for using it");
    device.present(console);
    const struct termios during = settingsOf(pty);
    // Without ISIG, Ctrl-C arrives as a byte for readKey to judge; without IXON, Ctrl-S is a key
    // and does not halt the output.
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & IXON, 0u);
    pty.takeOutput();

    console.gotoXY(1, 22);
    device.stop(console);
    EXPECT_FALSE(device.running());
    const std::string out = pty.takeOutput();
    // The search for the text begins here: what was drawn on the alternate screen vanishes with
    // it, and only text sent afterwards stays for the operator to read.
    const auto leaving = out.find("\x1B[?1049l");
    ASSERT_NE(leaving, std::string::npos) << out;
    const auto text = out.find("Thank you for using it", leaving);
    EXPECT_NE(text, std::string::npos) << "the last screen is written out after the alternate screen is left";
    EXPECT_TRUE(contains(out.substr(text), "\x1B[22;1H")) << "the cursor goes to row 22";
    const struct termios after = settingsOf(pty);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    // A step left on this process-wide stack would be run by a later signal, for a terminal the
    // device has already given back.
    EXPECT_EQ(terminal_restore::depth(), 0u);
}

TEST_F(Terminal, SuspendHandsTheTerminalOverAndResumeRepaints) {
    ConsolePty pty(80, 25);
    const struct termios before = settingsOf(pty);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    Console console;
    console.write("the browser");
    device.present(console);
    pty.takeOutput();
    device.suspend();
    const struct termios handedOver = settingsOf(pty);
    EXPECT_EQ(handedOver.c_lflag, before.c_lflag);
    EXPECT_TRUE(contains(pty.takeOutput(), "\x1B[?1049l"));
    // No console is passed in, so the repaint has to come from what the device kept of the last
    // present.
    device.resume();
    const std::string repaint = pty.takeOutput();
    EXPECT_TRUE(contains(repaint, "the browser")) << repaint;
    device.stop();
}

// The read calls a thread of this process has made, from /proc.
long readCalls(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/io");
    for (std::string name; in >> name;) {
        long value = 0;
        in >> value;
        if (name == "syscr:") return value;
    }
    // Below any real count, and not above a readsBefore of -1, so a thread that cannot be looked
    // up is not taken for a waiting one.
    return -1;
}

// Waits until the thread has made more read calls than `readsBefore` and
// sleeps (in its wait for the terminal); true when it did within a minute.
bool waitUntilWaiting(pid_t thread, long readsBefore) {
    for (int attempt = 0; attempt < 60000; ++attempt) {
        std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The thread's name stands in brackets and may itself hold blanks or brackets, so the
        // state letter is found from the last one: in "7 (a) b) S 1" it is two places after it.
        const std::size_t end = stat.rfind(')');
        const bool sleeping = end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S';
        // Sleep alone proves nothing, as the thread also sleeps before it has seen the new key;
        // the higher read count shows that it woke, read and went back to wait.
        if (sleeping && readCalls(thread) > readsBefore) return true;
        ::usleep(1000);
    }
    return false;
}

TEST_F(Terminal, ASmallTerminalShowsWhatItNeedsAndCarriesOnWhenLargeEnough) {
    ConsolePty pty(60, 20);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    Console console;
    console.write("the selector");
    device.present(console);
    const std::string small = pty.takeOutput();
    EXPECT_TRUE(contains(small, "Brindlewicket needs 80 x 25 or more; this is 60 x 20.")) << small;
    EXPECT_FALSE(contains(small, "the selector"));

    int key = -1;
    std::atomic<pid_t> readerId{0};
    std::thread reader([&] {
        readerId = static_cast<pid_t>(::syscall(SYS_gettid));
        key = device.readKey();
    });
    // The key must be read while the terminal is still small: the resize
    // waits until the reader has made a read and is back waiting.
    while (readerId == 0) ::usleep(1000);
    ASSERT_TRUE(waitUntilWaiting(readerId, -1));
    const long readsBefore = readCalls(readerId);
    pty.type("n");  // dropped: the operator could not see what it would do
    ASSERT_TRUE(waitUntilWaiting(readerId, readsBefore));
    pty.resize(80, 25);
    std::string repaint;
    // The resize is answered while the other thread waits in readKey, at its own pace and perhaps
    // in pieces, so the pieces are joined; the limit of 40 ends the loop if the text does not
    // come.
    for (int i = 0; i < 40 && !contains(repaint, "the selector"); ++i) repaint += pty.takeOutput(50);
    EXPECT_TRUE(contains(repaint, "the selector"));
    pty.type("k");
    reader.join();
    EXPECT_EQ(key, 'k');
    device.stop();
}

// What ends a read early reaches the caller as an Interruption, never as an
// abort: Ctrl-C (after which reading goes on), and a terminal that is gone
// (for good: every later read ends the same way, and the device still stops).
TEST_F(Terminal, CtrlCAndALostTerminalEndTheReadWithAnInterruption) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    Console console;
    device.present(console);

    // Both bytes are there before the first read, so the interruption must take its own byte and
    // leave k in place.
    pty.type("\x03k");
    try {
        device.readKey();
        ADD_FAILURE() << "Ctrl-C came back as a key";
    } catch (const Interruption& interruption) {
        EXPECT_TRUE(interruption.byOperator());
        EXPECT_EQ(interruption.exitCode(), 128 + SIGINT);
    }
    EXPECT_EQ(device.readKey(), 'k');

    pty.hangUp();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            device.readKey();
            ADD_FAILURE() << "a key from a terminal that is gone";
        } catch (const Interruption& interruption) {
            EXPECT_EQ(interruption.signal(), 0);
            EXPECT_EQ(interruption.exitCode(), 1);
        }
    }
    device.present(console);
    device.stop();
    EXPECT_FALSE(device.running());
}

// A signal noted while the read waits wakes it at once.
TEST_F(Terminal, ANotedSignalEndsAWaitingRead) {
    ConsolePty pty(80, 25);
    TerminalDevice device(optionsFor(pty));
    ASSERT_TRUE(startsOn(device));
    // Must exist before the kill: SIGTERM's default action would end the whole test process.
    // Nothing waits for the reader to be inside readKey, so a signal that comes first has to end
    // the read as well.
    InterruptionSignals signals;
    int ended = -1;
    std::thread reader([&] {
        try {
            device.readKey();
        } catch (const Interruption& interruption) {
            ended = interruption.signal();
        }
    });
    ::kill(::getpid(), SIGTERM);
    reader.join();
    EXPECT_EQ(ended, SIGTERM);
    device.stop();
}

// The restore stack is tested in children: their signals end them, not the test.
int runChild(void (*body)(int fd), int fd) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As a fresh process has them (a terminal started in this test process may have set its own).
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT}) ::signal(sig, SIG_DFL);
        // A body that returns ends the child with status 0 through _exit, which runs no exit
        // handlers and flushes no buffers copied from the parent.
        body(fd);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string readAll(int fd) {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

// How a child that wrote to a pipe ended, and what it wrote.
struct ChildEnd {
    int status = 0;
    std::string written;
};

ChildEnd runChildWriting(void (*body)(int fd)) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {};
    }
    ChildEnd end;
    // The child has ended before anything is read, so what it writes must fit in the pipe's
    // buffer, or both would wait for each other.
    end.status = runChild(body, fds[1]);
    ::close(fds[1]);
    // Reading stops at the end of file, which comes only once every write end is closed: the
    // child's with its exit, this process's just above.
    end.written = readAll(fds[0]);
    ::close(fds[0]);
    return end;
}

TEST(TerminalRestore, AFatalSignalRunsTheStepsNewestFirstAndThenEndsTheProcess) {
    const ChildEnd end = runChildWriting([](int fd) {
        terminal_restore::installSignalHandlers();
        terminal_restore::pushBytes(fd, "first ");
        terminal_restore::pushBytes(fd, "second ");
        ::raise(SIGTERM);
        ::write(fd, "survived", 8);
    });
    // Steps run last in, first out; the missing "survived" shows that raise did not return.
    EXPECT_EQ(end.written, "second first ");
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGTERM);
}

TEST(TerminalRestore, ASignalPutsTheTerminalSettingsBack) {
    ConsolePty pty(80, 25);
    const struct termios before = settingsOf(pty);
    const int status = runChild(
        [](int fd) {
            struct termios saved {};
            ::tcgetattr(fd, &saved);
            terminal_restore::installSignalHandlers();
            // Pushed before the switch to raw mode, so no signal can fall between the change and
            // the step that undoes it.
            terminal_restore::pushTermios(fd, saved);
            struct termios raw = saved;
            ::cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
            ::raise(SIGHUP);
        },
        pty.slave());
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
    const struct termios after = settingsOf(pty);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(TerminalRestore, ACrashRestoresToo) {
    const ChildEnd end = runChildWriting([](int fd) {
        terminal_restore::installSignalHandlers();
        terminal_restore::pushBytes(fd, "restored");
        std::abort();
    });
    EXPECT_EQ(end.written.substr(0, 8), "restored");
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGABRT);
}

TEST(TerminalRestore, AnIgnoredSignalStaysIgnored) {
    const ChildEnd end = runChildWriting([](int fd) {
        ::signal(SIGHUP, SIG_IGN);
        terminal_restore::installSignalHandlers();
        terminal_restore::pushBytes(fd, "ran ");
        ::raise(SIGHUP);
        ::write(fd, "alive", 5);
    });
    EXPECT_EQ(end.written, "alive");
    EXPECT_TRUE(WIFEXITED(end.status));
}

TEST(TerminalRestore, PopRunsOrDropsTheStepsAboveTheMark) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::size_t mark = terminal_restore::depth();
    terminal_restore::pushBytes(fds[1], "a");
    terminal_restore::pushBytes(fds[1], "b");
    terminal_restore::pushBytes(fds[1], "c");
    terminal_restore::popTo(mark + 2, false);
    // c was dropped without running; now b and then a run, which gives "ba".
    terminal_restore::popTo(mark, true);
    EXPECT_EQ(terminal_restore::depth(), mark);
    EXPECT_FALSE(terminal_restore::pushBytes(fds[1], std::string(terminal_restore::kMaxBytes + 1, 'x')));
    ::close(fds[1]);
    EXPECT_EQ(readAll(fds[0]), "ba");
    ::close(fds[0]);
}

}  // namespace
}  // namespace bw::platform
