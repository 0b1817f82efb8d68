#pragma once
// What ends an interactive run before the operator chose to end it: a hang-up
// or termination signal, Ctrl-C, or a terminal that has gone away. The key
// read turns each into an Interruption thrown up through the screens, so the
// screen that holds unsaved edits can keep them before the run ends.
#include <exception>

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

// The signal noted so far, or 0. A hang-up or termination stays noted: every
// later read ends the same way. An interrupt is given out once, so that the
// question it leads to can be answered.
int takeNotedSignal();

// The signal noted so far, or 0, leaving it noted: for long work that
// looks between its steps and then ends with takeNotedSignal().
int notedSignal();

// For long work between its steps (a copy between blocks, a walk between
// files): a signal noted meanwhile ends it now, as the key read would.
void answerNotedSignal();

// Readable once a signal has been noted (for poll beside the terminal);
// -1 while no InterruptionSignals has ever been made.
int noticeDescriptor();

}  // namespace bw::platform
