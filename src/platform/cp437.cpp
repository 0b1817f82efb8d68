#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bw::cp437 {
namespace {

// The glyphs as the PC's character ROM draws them. The control range shows
// its pictures because a byte from a file must never reach a terminal as a
// control; byte 0 is drawn blank on the PC, so it becomes a space.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    // 0x10
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

using Pair = std::pair<char32_t, unsigned char>;

// Typed characters become bytes of text, so the control range (whose
// pictures would otherwise map back to real control bytes) is left out.
// A few look-alikes that keyboards produce are folded onto the PC's glyph.
struct ReverseTable {
    std::array<Pair, 160 + 4> entries{};
    std::size_t count = 0;

    ReverseTable() {
        for (int b = 0x80; b <= 0xFF; ++b) add(kGlyphs[b], static_cast<unsigned char>(b));
        add(U'\u03B2', 0xE1);  // Greek beta, drawn like the sharp s
        add(U'\u2126', 0xEA);  // Ohm sign
        add(U'\u03BC', 0xE6);  // Greek mu
        add(U'\u2208', 0xEE);  // element-of, drawn like epsilon
        std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
    }
    void add(char32_t ch, unsigned char byte) { entries[count++] = {ch, byte}; }

    int find(char32_t ch) const {
        auto end = entries.begin() + static_cast<std::ptrdiff_t>(count);
        auto it = std::lower_bound(entries.begin(), end, Pair{ch, 0});
        if (it == end || it->first != ch) return -1;
        return it->second;
    }
};

const ReverseTable& reverseTable() {
    static const ReverseTable table;
    return table;
}

bool staysControlInMessage(unsigned char byte) {
    return byte == '\n' || byte == '\r' || byte == '\a' || byte == '\t' || byte == '\b';
}

}  // namespace

char32_t glyph(unsigned char byte) { return kGlyphs[byte]; }

int fromUnicode(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    if (ch < 0x80) return -1;
    return reverseTable().find(ch);
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = U'\uFFFD';
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string glyphsToUtf8(std::string_view cp437Text) {
    std::string out;
    out.reserve(cp437Text.size() * 2);
    for (char c : cp437Text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII is its own glyph: most text is nothing else.
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else {
            appendUtf8(out, glyph(byte));
        }
    }
    return out;
}

std::string messageToUtf8(std::string_view cp437Text) {
    std::string out;
    out.reserve(cp437Text.size() * 2);
    for (char c : cp437Text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte < 0x7F) || staysControlInMessage(byte)) {
            out.push_back(c);
        } else {
            appendUtf8(out, glyph(byte));
        }
    }
    return out;
}

namespace {
// Indexed by the byte: printable ASCII stands for itself.
constexpr char kNearestAscii[256] = {
    ' ', '?', '?', '?', '*', '?', '?', '*', '?', '?', '?', '?', '?', '?', '?', '*', '>', '<', '|', '!', 'P', 'S',
    '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v', ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+',
    ',', '-', '.', '/', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?', '@', 'A',
    'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W',
    'X', 'Y', 'Z', '[', '\\', ']', '^', '_', '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', '^', 'C', 'u', 'e', 'a',
    'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A', 'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O',
    'U', 'c', 'L', 'Y', 'P', 'f', 'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '?', '?', '!', '<', '>',
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+',
    '+', '+', '+', '+', '+', '+', '+', '=', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#',
    '#', '#', '#', '#', 'a', 's', 'G', 'p', 'S', 's', 'u', 't', 'F', 'O', 'O', 'd', '8', 'f', 'e', 'n', '=', '+',
    '>', '<', '(', ')', '/', '~', 'o', '.', '.', 'v', 'n', '2', '*', ' '
};
}  // namespace

char nearestAscii(unsigned char byte) { return kNearestAscii[byte]; }

}  // namespace bw::cp437
