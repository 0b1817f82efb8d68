/*
 * Checks how signals that should end or interrupt the program are noted, reported and turned into
 * exit codes. An InterruptionSignals object installs the handling for its lifetime; the tests
 * raise real signals in their own process, then take the noted number and look at the notice
 * descriptor.
 */
#include "platform/interruption.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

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

}  // namespace
}  // namespace bw::platform
