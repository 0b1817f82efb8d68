/*
 * Hands out queued keys front first, throwing ScriptExhausted when none remain.
 */
#include "platform/scripted_keys.h"

namespace bw::platform {

int ScriptedKeys::readKey() {
    if (keys_.empty()) throw ScriptExhausted();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace bw::platform
