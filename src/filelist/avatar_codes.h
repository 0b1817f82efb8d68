#pragma once
// AVATAR colour codes as descriptions carry them: a byte 0x16 and the two
// bytes after it, or the three after it when a 0x10 marks a long code. Two
// readers of codes tell a long code differently, and each keeps its way:
// the browser's rows, and the searches (so that what is searched is what the
// operator reads), take a code as long when the first 0x10 of the text left
// after the codes before it stands two places after its 0x16; the lists look
// at the byte two places after the 0x16 alone, so that a 0x10 in the text (a
// bullet glyph) does not lengthen the codes after it.
#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

constexpr unsigned char kAvatarLead = 0x16;
constexpr unsigned char kAvatarLongMark = 0x10;

enum class AvatarLongCode {
    FirstMarkInText,  // the browser's rows and the searches
    MarkInPlace,      // the all-files and new-files lists
};

// The pieces of `text` from left to right as `rule` reads them: `kept(run)`
// for each run of text between codes (never empty), `code(bytes)` for each
// code, cut short where the text ends (nothing past its end is read).
template <typename Kept, typename Code>
void forEachAvatarPiece(std::string_view text, AvatarLongCode rule, Kept&& kept, Code&& code) {
    constexpr char kLead = static_cast<char>(kAvatarLead);
    constexpr char kMark = static_cast<char>(kAvatarLongMark);
    bool markKept = false;  // a 0x10 in the text kept so far
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lead = text.find(kLead, at);
        if (lead == std::string_view::npos) lead = text.size();
        if (lead > at) {
            const std::string_view run = text.substr(at, lead - at);
            if (rule == AvatarLongCode::FirstMarkInText && !markKept)
                markKept = run.find(kMark) != std::string_view::npos;
            kept(run);
        }
        if (lead == text.size()) break;
        const bool markAfter = lead + 2 < text.size() && text[lead + 2] == kMark;
        const bool isLong = rule == AvatarLongCode::MarkInPlace ? markAfter
                                                                : markAfter && !markKept && text[lead + 1] != kMark;
        const std::string_view bytes = text.substr(lead, isLong ? 4 : 3);
        code(bytes);
        at = lead + bytes.size();
    }
}

// Takes every code out of `text` in place, allocating nothing.
void removeAvatarCodes(std::string& text, AvatarLongCode rule);

// The text with every code taken out as the browser's rows take them.
std::string withoutAvatarCodes(std::string_view text);

}  // namespace bw
