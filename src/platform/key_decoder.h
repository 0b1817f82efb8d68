#pragma once
// Turns the bytes a terminal sends for key presses into the PC's key codes:
// an ordinary key as its code, an extended key as kExtendedPrefix followed by
// its scan code.
// The decoder is a pure function of the bytes and of the times they arrived
// at, so that every sequence, and the lone Esc that only a pause can tell
// from the start of one, can be tested without a terminal.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace bw::platform {

class KeyDecoder {
public:
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr int kDefaultEscapeDelayMs = 40;

    explicit KeyDecoder(int escapeDelayMs = kDefaultEscapeDelayMs) : escapeDelayMs_(escapeDelayMs) {}

    // One byte from the terminal, received at timeMs (any clock in milliseconds
    // that does not go backwards).
    void feed(unsigned char byte, std::int64_t timeMs);
    void feed(std::string_view bytes, std::int64_t timeMs);
    // No byte has come until timeMs: bytes that have waited the escape delay are decided.
    void expire(std::int64_t timeMs);
    // When expire() would decide the bytes still waiting; empty when none wait.
    std::optional<std::int64_t> deadline() const;

    bool hasKey() const { return !keys_.empty(); }
    int takeKey();
    std::vector<int> takeKeys();

private:
    enum class Parse { Incomplete, Done };
    Parse parsePending();
    void decideOnTimeout();
    void emit(int key) { keys_.push_back(key); }
    void emitExtended(int scanCode) {
        keys_.push_back(kExtendedPrefix);
        keys_.push_back(scanCode);
    }
    void emitPlain(unsigned char byte);
    void emitUnicode(char32_t ch);
    bool emitAlt(unsigned char byte);
    void emitCodePoint(int code, int modifiers);
    void emitCsi(std::string_view params, unsigned char final);
    bool emitCursorOrFunctionKey(unsigned char final, int modifiers);
    void emitSs3(std::string_view params, unsigned char final);
    void emitCursorKey(int key, int modifiers);
    void emitFunctionKey(int number, int modifiers);
    // Drops the first `count` bytes and decodes what follows them afresh.
    void restartAfter(std::size_t count);

    int escapeDelayMs_;
    std::string pending_;
    std::int64_t lastByteMs_ = 0;
    std::optional<std::int64_t> crAtMs_;  // when the last key was a lone CR
    std::deque<int> keys_;
};

// All the keys of `bytes` arriving at once, with a pause after them.
std::vector<int> decodeKeys(std::string_view bytes);

}  // namespace bw::platform
