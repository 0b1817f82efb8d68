#pragma once
// A console device for tests: keys come from a script, nothing is shown.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

namespace bw::test {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedKeys : public platform::ConsoleDevice {
public:
    ScriptedKeys() = default;
    explicit ScriptedKeys(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
    void push(int key) { keys_.push_back(key); }
    void pushText(const std::string& text) { for (unsigned char c : text) keys_.push_back(c); }
    void pushExtended(int scanCode) { keys_.push_back(platform::kExtendedPrefix); keys_.push_back(scanCode); }
    // The read at this place ends with platform::Interruption: by `signal`
    // (SIGHUP, SIGTERM, SIGINT for Ctrl-C), or 0 for a terminal that is gone.
    void pushInterruption(int signal) { keys_.push_back(-1 - signal); }
    bool empty() const { return keys_.empty(); }

    void present(const platform::Console&) override { ++presents; }
    int readKey() override;   // throws ScriptExhausted when the script has run out
    void beep() override { ++beeps; }

    int presents = 0;
    int beeps = 0;

private:
    std::deque<int> keys_;
};

}  // namespace bw::test
