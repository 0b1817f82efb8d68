#include "support/scripted_keys.h"

namespace bw::test {

int ScriptedKeys::readKey() {
    if (keys_.empty()) throw ScriptExhausted();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace bw::test
