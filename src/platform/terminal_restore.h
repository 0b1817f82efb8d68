#pragma once
// The terminal as it was found, kept as a stack of undo steps: the normal end
// runs them, and so does a fatal signal, so that a crash or a SIGTERM never
// leaves the operator with a raw terminal and no cursor. The steps are plain
// data that a signal handler can replay with write() and tcsetattr() only.
#include <cstddef>
#include <string_view>

struct termios;

namespace bw::platform::terminal_restore {

// How many steps the stack can hold; pushes beyond are refused (false).
constexpr std::size_t kMaxSteps = 8;
// The longest byte string a step can write.
constexpr std::size_t kMaxBytes = 512;

// Puts the terminal settings of `fd` back to `saved`.
bool pushTermios(int fd, const struct termios& saved);
// Writes `bytes` to `fd` (leaving the alternate screen, showing the cursor ...).
bool pushBytes(int fd, std::string_view bytes);

// How many steps wait; a mark for popTo().
std::size_t depth();
// Removes the steps above `mark`, newest first, running them when `run` is true.
void popTo(std::size_t mark, bool run);
// Runs every step, newest first, and empties the stack. Safe in a signal handler.
void runAll();

// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT:
// run the steps, then let the signal take its former course (its default
// action, or the handler that was there before). A signal that was ignored
// stays ignored. Calling it again does nothing.
void installSignalHandlers();

}  // namespace bw::platform::terminal_restore
