/*
 * Replays the script one entry per read, throwing for negative entries.
 */
#include "support/scripted_keys.h"

#include "platform/interruption.h"

namespace bw::test {

int ScriptedKeys::readKey() {
    if (keys_.empty()) throw ScriptExhausted();
    const int key = keys_.front();
    keys_.pop_front();
    if (key < 0) {
        // Undoes pushInterruption: -16 gives 15 (SIGTERM), -1 gives 0.
        const int signal = -1 - key;
        throw signal == 0 ? platform::Interruption::terminalLost() : platform::Interruption::bySignal(signal);
    }
    return key;
}

}  // namespace bw::test
