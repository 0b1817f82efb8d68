#pragma once
// What ends an interactive run before the operator chose to end it: a hang-up
// or termination signal, Ctrl-C, or a terminal that has gone away. The key
// read turns each into an Interruption thrown up through the screens, so the
// screen that holds unsaved edits can keep them before the run ends.
#include <exception>
#include <string>

namespace bw::platform {

class Interruption : public std::exception {
public:
    static Interruption bySignal(int signal) { return Interruption(signal); }
    static Interruption terminalLost() { return Interruption(0); }

    // The signal (SIGHUP, SIGTERM, SIGINT for Ctrl-C too); 0 for a lost terminal.
    int signal() const { return signal_; }
    // Ctrl-C: the operator is at the terminal and can still be asked.
    bool byOperator() const;
    // 128 + the signal, as a shell reports a program its signal ended; 1 for a lost terminal.
    int exitCode() const { return signal_ != 0 ? 128 + signal_ : 1; }
    const char* what() const noexcept override;

private:
    explicit Interruption(int signal) : signal_(signal) {}
    int signal_;
};

// While an instance lives, SIGHUP, SIGTERM and SIGINT only note that they
// came: no I/O in a handler, the key read notices them. A signal that was
// ignored when the instance was made (as under nohup) stays ignored. One
// instance at a time; the former handling comes back when it goes.
class InterruptionSignals {
public:
    InterruptionSignals();
    ~InterruptionSignals();
    InterruptionSignals(const InterruptionSignals&) = delete;
    InterruptionSignals& operator=(const InterruptionSignals&) = delete;
};

// For a run that only reads and reports, with nothing to put right when it
// is cut short: while an instance lives, SIGHUP, SIGTERM and SIGINT end the
// process at once with 128 + the signal, after one line on standard error,
// `what` followed by the signal's word in parentheses and `after` ("Check
// was stopped" "." gives "Check was stopped (terminated)."). Signals that
// were ignored stay ignored; the former handling comes back when it goes.
class EndingSignals {
public:
    EndingSignals(const std::string& what, const std::string& after);
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
};

// The signal noted so far, or 0. A hang-up or termination stays noted: every
// later read ends the same way. An interrupt is given out once, so that the
// question it leads to can be answered.
int takeNotedSignal();

// The signal noted so far, or 0, leaving it noted: for long work that
// looks between its steps and then ends with takeNotedSignal().
int notedSignal();

// For long work between its steps (a copy between blocks, a walk between
// files): a signal noted meanwhile, or a Ctrl-C typed meanwhile (the
// keyboard is looked at every few hundredths of a second), ends it now, as
// the key read would.
void answerNotedSignal();

// Readable once a signal has been noted (for poll beside the terminal);
// -1 while no InterruptionSignals has ever been made.
int noticeDescriptor();

// Notes an interrupt as SIGINT would: Ctrl-C typed where it arrives as a key.
void noteInterrupt();

// Where Ctrl-C arrives as a key (a terminal in raw mode), long work must
// look at the keyboard as well as at the signals, or Ctrl-C would wait
// until the work is done. A watch takes what was typed meanwhile, notes a
// Ctrl-C with noteInterrupt() and keeps every other key for the next read.
class KeyboardWatch {
public:
    virtual ~KeyboardWatch() = default;
    // Readable when something was typed; -1 while there is nothing to watch.
    virtual int keyboardDescriptor() const = 0;
    virtual void lookAtKeyboard() = 0;
};

// The watch that long work asks (null: none). It belongs to the thread
// that sets it and is asked on that thread only.
void setKeyboardWatch(KeyboardWatch* watch);
// The watch's descriptor, for poll beside a child; -1 on another thread or without one.
int keyboardDescriptor();
// Lets the watch look at the keyboard now (on its thread; elsewhere nothing).
void lookAtKeyboard();

}  // namespace bw::platform
