#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace bw::platform {

namespace {

constexpr unsigned char kEsc = key::Esc;  // the byte that starts a terminal's sequences
// A sequence longer than this is no key of any terminal we know: it is dropped.
constexpr std::size_t kLongestSequence = 32;

// xterm's modifier parameter minus one.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

enum CursorKey { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };

struct CursorScan {
    int plain, ctrl, alt;
};
// The PC keyboard's scan codes for the cursor block, alone, with Ctrl and with Alt.
constexpr std::array<CursorScan, 10> kCursorScan{{
    {scan::Up, scan::CtrlUp, scan::AltUp},
    {scan::Down, scan::CtrlDown, scan::AltDown},
    {scan::Left, scan::CtrlLeft, scan::AltLeft},
    {scan::Right, scan::CtrlRight, scan::AltRight},
    {scan::Home, scan::CtrlHome, scan::AltHome},
    {scan::End, scan::CtrlEnd, scan::AltEnd},
    {scan::PgUp, scan::CtrlPgUp, scan::AltPgUp},
    {scan::PgDn, scan::CtrlPgDn, scan::AltPgDn},
    {scan::Ins, scan::CtrlIns, scan::AltIns},
    {scan::Del, scan::CtrlDel, scan::AltDel},
}};

// Scan codes of the letter keys, a to z, as Alt reports them.
constexpr std::array<int, 26> kLetterScan{
    scan::AltA, scan::AltB, scan::AltC, scan::AltD, scan::AltE, scan::AltF, scan::AltG, scan::AltH, scan::AltI,
    scan::AltJ, scan::AltK, scan::AltL, scan::AltM, scan::AltN, scan::AltO, scan::AltP, scan::AltQ, scan::AltR,
    scan::AltS, scan::AltT, scan::AltU, scan::AltV, scan::AltW, scan::AltX, scan::AltY, scan::AltZ};

// Scan codes of the digit keys, 1 to 9 and 0, as Alt reports them.
constexpr std::array<int, 10> kDigitScan{scan::Alt1, scan::Alt2, scan::Alt3, scan::Alt4, scan::Alt5,
                                         scan::Alt6, scan::Alt7, scan::Alt8, scan::Alt9, scan::Alt0};

struct FunctionScan {
    int plain, shift, ctrl, alt;
};
// F1 to F12, alone and with Shift, Ctrl and Alt.
constexpr std::array<FunctionScan, 12> kFunctionScan{{
    {scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1},
    {scan::F2, scan::ShiftF2, scan::CtrlF2, scan::AltF2},
    {scan::F3, scan::ShiftF3, scan::CtrlF3, scan::AltF3},
    {scan::F4, scan::ShiftF4, scan::CtrlF4, scan::AltF4},
    {scan::F5, scan::ShiftF5, scan::CtrlF5, scan::AltF5},
    {scan::F6, scan::ShiftF6, scan::CtrlF6, scan::AltF6},
    {scan::F7, scan::ShiftF7, scan::CtrlF7, scan::AltF7},
    {scan::F8, scan::ShiftF8, scan::CtrlF8, scan::AltF8},
    {scan::F9, scan::ShiftF9, scan::CtrlF9, scan::AltF9},
    {scan::F10, scan::ShiftF10, scan::CtrlF10, scan::AltF10},
    {scan::F11, scan::ShiftF11, scan::CtrlF11, scan::AltF11},
    {scan::F12, scan::ShiftF12, scan::CtrlF12, scan::AltF12},
}};

std::vector<int> parseParams(std::string_view text) {
    std::vector<int> values;
    int value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (value < 0) value = 0;
            if (value < 100000) value = value * 10 + (c - '0');
        } else if (c == ';' || c == ':') {
            values.push_back(value);
            value = -1;
        } else {
            return {};  // private markers (<, =, >, ?) belong to replies, not keys
        }
    }
    values.push_back(value);
    return values;
}

int param(const std::vector<int>& values, std::size_t index, int fallback) {
    if (index >= values.size() || values[index] < 0) return fallback;
    return values[index];
}

int modifiersOf(int parameter) { return parameter >= 1 ? parameter - 1 : 0; }

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::int64_t timeMs) {
    if (!pending_.empty() && timeMs - lastByteMs_ >= escapeDelayMs_) decideOnTimeout();
    // Some terminals send CR LF or CR NUL for Enter: the second byte is part of the same key.
    if (crAtMs_ && (byte == '\n' || byte == 0) && pending_.empty() && timeMs - *crAtMs_ < escapeDelayMs_) {
        crAtMs_.reset();
        return;
    }
    crAtMs_.reset();
    pending_.push_back(static_cast<char>(byte));
    lastByteMs_ = timeMs;
    while (!pending_.empty() && parsePending() == Parse::Done) {
    }
    if (byte == '\r' && pending_.empty()) crAtMs_ = timeMs;
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t timeMs) {
    for (unsigned char byte : bytes) feed(byte, timeMs);
}

void KeyDecoder::expire(std::int64_t timeMs) {
    if (!pending_.empty() && timeMs - lastByteMs_ >= escapeDelayMs_) decideOnTimeout();
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByteMs_ + escapeDelayMs_;
}

int KeyDecoder::takeKey() {
    if (keys_.empty()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

std::vector<int> KeyDecoder::takeKeys() {
    std::vector<int> keys(keys_.begin(), keys_.end());
    keys_.clear();
    return keys;
}

void KeyDecoder::restartAfter(std::size_t count) { pending_.erase(0, count); }

// The bytes that wait were not followed in time: Esc is the Esc key, Esc with
// one more byte is Alt with that key, anything else was cut off and is dropped.
void KeyDecoder::decideOnTimeout() {
    while (!pending_.empty()) {
        if (static_cast<unsigned char>(pending_[0]) != kEsc) {
            pending_.clear();  // an unfinished UTF-8 character
            break;
        }
        if (pending_.size() == 1) {
            emit(key::Esc);
            pending_.clear();
            break;
        }
        const auto second = static_cast<unsigned char>(pending_[1]);
        if (second == kEsc) {
            emit(key::Esc);
            restartAfter(1);
            continue;
        }
        if (pending_.size() == 2 && emitAlt(second)) {
            pending_.clear();
            break;
        }
        pending_.clear();
    }
}

void KeyDecoder::emitPlain(unsigned char byte) {
    switch (byte) {
        case 0x7F:
        case 0x08:
            emit(key::Backspace);  // whichever of the two the terminal sends
            break;
        case '\r':
        case '\n':
            emit(key::Enter);
            break;
        case 0:
            emitExtended(scan::CtrlAt);  // as the PC reports it
            break;
        default:
            emit(byte);
            break;
    }
}

void KeyDecoder::emitUnicode(char32_t ch) {
    if (ch < 0x80) {
        emitPlain(static_cast<unsigned char>(ch));
        return;
    }
    const int byte = cp437::fromUnicode(ch);
    // CP437's pictures of the control codes would arrive as Ctrl keys: typed, they mean nothing.
    if (byte >= 0x20 && byte != 0x7F && byte <= 0xFF) emit(byte);
}

bool KeyDecoder::emitAlt(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') {
        emitExtended(kLetterScan[byte - 'a']);
    } else if (byte >= 'A' && byte <= 'Z') {
        emitExtended(kLetterScan[byte - 'A']);
    } else if (byte >= '1' && byte <= '9') {
        emitExtended(kDigitScan[byte - '1']);
    } else if (byte == '0') {
        emitExtended(scan::Alt0);
    } else if (byte == '-') {
        emitExtended(scan::AltMinus);
    } else if (byte == '=') {
        emitExtended(scan::AltEquals);
    } else if (byte == '[') {
        emitExtended(scan::AltLeftBracket);
    } else if (byte == ']') {
        emitExtended(scan::AltRightBracket);
    } else if (byte == 0x7F || byte == 0x08) {
        emitExtended(scan::AltBackspace);
    } else if (byte == '\r') {
        emitExtended(scan::AltEnter);
    } else if (byte == '\t') {
        emitExtended(scan::AltTab);
    } else {
        return false;
    }
    return true;
}

void KeyDecoder::emitCursorKey(int key, int modifiers) {
    const CursorScan& codes = kCursorScan[static_cast<std::size_t>(key)];
    if (modifiers & kCtrl) {
        emitExtended(codes.ctrl);
    } else if (modifiers & (kAlt | kMeta)) {
        emitExtended(codes.alt);
    } else {
        emitExtended(codes.plain);  // the PC reports Shift with a cursor key as the key alone
    }
}

void KeyDecoder::emitFunctionKey(int number, int modifiers) {
    if (number < 1 || number > static_cast<int>(kFunctionScan.size())) return;
    const FunctionScan& codes = kFunctionScan[static_cast<std::size_t>(number - 1)];
    if (modifiers & kCtrl) {
        emitExtended(codes.ctrl);
    } else if (modifiers & (kAlt | kMeta)) {
        emitExtended(codes.alt);
    } else if (modifiers & kShift) {
        emitExtended(codes.shift);
    } else {
        emitExtended(codes.plain);
    }
}

namespace {

// The key of "CSI n ~" (xterm, the Linux console, tmux, screen, rxvt).
int tildeKey(int number, bool& isFunction) {
    isFunction = false;
    switch (number) {
        case 1: return Home;
        case 2: return Ins;
        case 3: return Del;
        case 4: return End;
        case 5: return PgUp;
        case 6: return PgDn;
        case 7: return Home;
        case 8: return End;
        default: break;
    }
    isFunction = true;
    switch (number) {
        case 11: return 1;
        case 12: return 2;
        case 13: return 3;
        case 14: return 4;
        case 15: return 5;
        case 17: return 6;
        case 18: return 7;
        case 19: return 8;
        case 20: return 9;
        case 21: return 10;
        case 23: return 11;
        case 24: return 12;
        default: return -1;
    }
}

}  // namespace

// A key that the terminal tells by its code point and xterm's modifiers, as
// both extended keyboard protocols do. Ctrl goes before Alt and Alt before
// Shift, as with the function keys.
void KeyDecoder::emitCodePoint(int code, int modifiers) {
    if (code < 0) return;
    if ((modifiers & kCtrl) && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) {
        emit(key::ctrl(code));
    } else if ((modifiers & (kAlt | kMeta)) && code < 0x80 && emitAlt(static_cast<unsigned char>(code))) {
    } else if (code == key::Tab && (modifiers & kShift)) {
        emitExtended(scan::ShiftTab);
    } else if (code < 0x110000) {
        emitUnicode(static_cast<char32_t>(code));
    }
}

// The final bytes that CSI and SS3 sequences share: the cursor block and F1-F4.
bool KeyDecoder::emitCursorOrFunctionKey(unsigned char final, int modifiers) {
    switch (final) {
        case 'A': emitCursorKey(Up, modifiers); return true;
        case 'B': emitCursorKey(Down, modifiers); return true;
        case 'C': emitCursorKey(Right, modifiers); return true;
        case 'D': emitCursorKey(Left, modifiers); return true;
        case 'H': emitCursorKey(Home, modifiers); return true;
        case 'F': emitCursorKey(End, modifiers); return true;
        case 'P': emitFunctionKey(1, modifiers); return true;
        case 'Q': emitFunctionKey(2, modifiers); return true;
        case 'R': emitFunctionKey(3, modifiers); return true;
        case 'S': emitFunctionKey(4, modifiers); return true;
        default: return false;
    }
}

void KeyDecoder::emitCsi(std::string_view params, unsigned char final) {
    const std::vector<int> values = parseParams(params);
    if (values.empty()) return;
    const int first = param(values, 0, 1);
    int modifiers = modifiersOf(param(values, 1, 1));
    if (emitCursorOrFunctionKey(final, modifiers)) return;
    switch (final) {
        case 'Z': emitExtended(scan::ShiftTab); return;
        // rxvt's Shift with the arrows
        case 'a': emitCursorKey(Up, kShift); return;
        case 'b': emitCursorKey(Down, kShift); return;
        case 'c': emitCursorKey(Right, kShift); return;
        case 'd': emitCursorKey(Left, kShift); return;
        case 'u':
            // A key told by its code point and modifiers (fixterms / kitty).
            emitCodePoint(param(values, 0, -1), modifiers);
            return;
        case '~':
        case '^':
        case '$':
        case '@': {
            if (final == '~' && first == 27 && values.size() >= 3) {
                // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~
                emitCodePoint(param(values, 2, -1), modifiers);
                return;
            }
            if (final == '^') modifiers |= kCtrl;
            if (final == '$') modifiers |= kShift;
            if (final == '@') modifiers |= kCtrl | kShift;
            bool isFunction = false;
            const int key = tildeKey(first, isFunction);
            if (key < 0) return;
            if (isFunction) {
                emitFunctionKey(key, modifiers);
            } else {
                emitCursorKey(key, modifiers);
            }
            return;
        }
        default:
            return;  // keypad 5, focus reports and the like carry no key for us
    }
}

void KeyDecoder::emitSs3(std::string_view params, unsigned char final) {
    const std::vector<int> values = parseParams(params);
    if (values.empty()) return;
    // Old xterms put the modifier alone in front of the final byte: ESC O 2 P.
    const int modifiers = values.size() == 1 ? modifiersOf(param(values, 0, 1)) : modifiersOf(param(values, 1, 1));
    if (emitCursorOrFunctionKey(final, modifiers)) return;
    switch (final) {
        case 'M': emit(key::Enter); return;  // keypad Enter in application mode
        case 'X': emit('='); return;
        // rxvt's Ctrl with the arrows
        case 'a': emitCursorKey(Up, kCtrl); return;
        case 'b': emitCursorKey(Down, kCtrl); return;
        case 'c': emitCursorKey(Right, kCtrl); return;
        case 'd': emitCursorKey(Left, kCtrl); return;
        default: break;
    }
    if (final >= 'j' && final <= 'y') {
        // The keypad's characters in application mode: * + , - . / 0 to 9
        static constexpr char kKeypad[] = "*+,-./0123456789";
        emit(kKeypad[final - 'j']);
    }
}

KeyDecoder::Parse KeyDecoder::parsePending() {
    const auto byteAt = [this](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
    const std::size_t size = pending_.size();
    const unsigned char lead = byteAt(0);

    if (lead != kEsc) {
        if (lead < 0x80) {
            emitPlain(lead);
            restartAfter(1);
            return Parse::Done;
        }
        std::size_t need;
        char32_t ch;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            ch = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            ch = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            ch = lead & 0x07;
        } else {
            restartAfter(1);  // not the start of a UTF-8 character
            return Parse::Done;
        }
        for (std::size_t i = 1; i <= need; ++i) {
            if (i >= size) return Parse::Incomplete;
            const unsigned char next = byteAt(i);
            if ((next & 0xC0) != 0x80) {
                restartAfter(i);  // broken off: decode the byte that broke it afresh
                return Parse::Done;
            }
            ch = (ch << 6) | (next & 0x3F);
        }
        const bool overlong = (need == 2 && ch < 0x800) || (need == 3 && ch < 0x10000);
        const bool invalid = ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF);
        if (!overlong && !invalid) emitUnicode(ch);
        restartAfter(need + 1);
        return Parse::Done;
    }

    if (size == 1) return Parse::Incomplete;
    std::size_t start = 1;
    bool alt = false;
    if (byteAt(1) == kEsc) {
        // Esc before a whole sequence is how some terminals send Alt with a cursor or function key.
        if (size == 2) return Parse::Incomplete;
        if (byteAt(2) != '[' && byteAt(2) != 'O') {
            emit(key::Esc);
            restartAfter(1);
            return Parse::Done;
        }
        alt = true;
        start = 2;
    }
    const unsigned char introducer = byteAt(start);
    const std::size_t keysBefore = keys_.size();
    const auto finish = [&](std::size_t consumed) {
        if (alt && keys_.size() == keysBefore + 2 && keys_[keysBefore] == kExtendedPrefix) {
            // Re-decode with Alt: the cursor and function keys have their own Alt scan codes.
            const int plain = keys_.back();
            for (const CursorScan& codes : kCursorScan) {
                if (codes.plain == plain) keys_.back() = codes.alt;
            }
            for (const FunctionScan& codes : kFunctionScan) {
                if (codes.plain == plain) keys_.back() = codes.alt;
            }
        }
        restartAfter(consumed);
        return Parse::Done;
    };

    if (introducer == '[') {
        std::size_t i = start + 1;
        if (i >= size) return Parse::Incomplete;
        if (byteAt(i) == '[') {
            // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
            if (i + 1 >= size) return Parse::Incomplete;
            const unsigned char key = byteAt(i + 1);
            if (key >= 'A' && key <= 'E') emitFunctionKey(key - 'A' + 1, 0);
            return finish(i + 2);
        }
        for (; i < size; ++i) {
            const unsigned char c = byteAt(i);
            if (c >= 0x30 && c <= 0x3F) continue;
            if (c == '$' || (c >= 0x40 && c <= 0x7E)) {
                emitCsi(std::string_view(pending_).substr(start + 1, i - start - 1), c);
                return finish(i + 1);
            }
            if (c >= 0x20 && c <= 0x2F) {
                // Intermediate bytes mark sequences that are no keys; read on to their end.
                for (std::size_t j = i + 1; j < size; ++j) {
                    const unsigned char d = byteAt(j);
                    if (d >= 0x40 && d <= 0x7E) return finish(j + 1);
                    if (d < 0x20 || d > 0x2F) return finish(j);
                }
                if (size > kLongestSequence) return finish(size);
                return Parse::Incomplete;
            }
            return finish(i);  // broken off by a byte that is no part of it
        }
        if (size > kLongestSequence) return finish(size);
        return Parse::Incomplete;
    }
    if (introducer == 'O') {
        std::size_t i = start + 1;
        for (; i < size; ++i) {
            const unsigned char c = byteAt(i);
            if ((c >= '0' && c <= '9') || c == ';') continue;
            if (c >= 0x40 && c <= 0x7E) {
                emitSs3(std::string_view(pending_).substr(start + 1, i - start - 1), c);
                return finish(i + 1);
            }
            return finish(i);
        }
        if (size > kLongestSequence) return finish(size);
        return Parse::Incomplete;
    }
    if (emitAlt(introducer)) {
        restartAfter(2);
        return Parse::Done;
    }
    // Esc and then something Alt does not combine with: both keys as they are.
    emit(key::Esc);
    restartAfter(1);
    return Parse::Done;
}

std::vector<int> decodeKeys(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes, 0);
    decoder.expire(1000000);
    return decoder.takeKeys();
}

}  // namespace bw::platform
