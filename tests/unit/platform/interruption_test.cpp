#include "platform/interruption.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace bw::platform {
namespace {

// A signal gives 128 plus its number: SIGHUP is 1, so 129, and SIGTERM is 15, so 143. Only SIGINT
// counts as coming from the operator.
TEST(Interruption, ExitCodesAreTheShellsForASignalAndOneForALostTerminal) {
    const struct {
        Interruption interruption;
        int exitCode;
        bool byOperator;
    } cases[] = {
        {Interruption::bySignal(SIGHUP), 129, false},
        {Interruption::bySignal(SIGTERM), 143, false},
        {Interruption::bySignal(SIGINT), 130, true},
        {Interruption::terminalLost(), 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.interruption.exitCode(), c.exitCode) << c.interruption.what();
        EXPECT_EQ(c.interruption.byOperator(), c.byOperator) << c.interruption.what();
    }
}

bool noticed() {
    // The timeout of 0 makes poll answer at once. A negative descriptor counts as no notice.
    struct pollfd watched {noticeDescriptor(), POLLIN, 0};
    return watched.fd >= 0 && ::poll(&watched, 1, 0) == 1;
}

// A hang-up or termination is noted for good; an interrupt is given out
// once. Either makes the notice readable, so a waiting read wakes.
TEST(InterruptionSignals, NoteTheSignalsForTheKeyRead) {
    const struct {
        int signal;
        int secondTake;
    } cases[] = {{SIGHUP, SIGHUP}, {SIGTERM, SIGTERM}, {SIGINT, 0}};
    for (const auto& c : cases) {
        // A new object for each case must start with nothing noted, even after a SIGTERM that the
        // one before kept for good.
        InterruptionSignals signals;
        EXPECT_EQ(takeNotedSignal(), 0);
        EXPECT_FALSE(noticed());
        ASSERT_EQ(::raise(c.signal), 0);
        EXPECT_TRUE(noticed()) << c.signal;
        EXPECT_EQ(takeNotedSignal(), c.signal);
        EXPECT_EQ(takeNotedSignal(), c.secondTake) << c.signal;
    }
}

TEST(InterruptionSignals, AHangUpOutranksAnInterrupt) {
    InterruptionSignals signals;
    ::raise(SIGINT);
    ::raise(SIGHUP);
    // The interrupt came first, so the answer goes by rank and not by order of arrival.
    EXPECT_EQ(takeNotedSignal(), SIGHUP);
}

// Never called; only its address is compared.
void formerHandler(int) {}

TEST(InterruptionSignals, AnIgnoredSignalStaysIgnoredAndTheFormerHandlingComesBack) {
    // The saved actions put the process back as it was for the tests that follow.
    struct sigaction ignore {}, former {}, savedHup {}, savedTerm {};
    ignore.sa_handler = SIG_IGN;
    former.sa_handler = formerHandler;
    ::sigaction(SIGHUP, &ignore, &savedHup);
    ::sigaction(SIGTERM, &former, &savedTerm);
    {
        InterruptionSignals signals;
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        ::raise(SIGHUP);
        EXPECT_EQ(takeNotedSignal(), 0);
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, &formerHandler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, &formerHandler);
    ::sigaction(SIGHUP, &savedHup, nullptr);
    ::sigaction(SIGTERM, &savedTerm, nullptr);
}

// Long work between its steps asks the keyboard's watch as well: a Ctrl-C
// it notes ends the work as an interrupt would, other keys change nothing.
// The watch is asked on its own thread only, and not at every step.
class TypedKeys : public KeyboardWatch {
public:
    std::string typed;
    int looks = 0;
    int keyboardDescriptor() const override { return -1; }
    void lookAtKeyboard() override {
        ++looks;
        for (const char c : std::exchange(typed, {}))
            if (c == 3) noteInterrupt();
    }
};

TEST(KeyboardWatch, ACtrlCItNotesEndsLongWorkAsAnInterrupt) {
    InterruptionSignals signals;
    TypedKeys keys;
    setKeyboardWatch(&keys);
    keys.typed = "ab";
    EXPECT_NO_THROW(answerNotedSignal());
    EXPECT_EQ(keys.looks, 1);
    keys.typed = "x\x03";
    EXPECT_NO_THROW(answerNotedSignal());  // the watch was asked a moment ago
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    try {
        answerNotedSignal();
        ADD_FAILURE() << "Ctrl-C did not end the work";
    } catch (const Interruption& stop) {
        EXPECT_EQ(stop.signal(), SIGINT);
    }
    EXPECT_EQ(takeNotedSignal(), 0) << "an interrupt is given out once";
    keys.typed = "\x03";
    std::thread([] { EXPECT_NO_THROW(answerNotedSignal()); }).join();
    EXPECT_EQ(keyboardDescriptor(), -1);
    setKeyboardWatch(nullptr);
    EXPECT_EQ(keys.typed, "\x03");
}

}  // namespace
}  // namespace bw::platform
