#pragma once
// AVATAR colour codes as descriptions carry them: a byte 0x16 and the two
// bytes after it, or the three after it when the first 0x10 of the text
// stands two places after the 0x16 (the rule the browser's rows follow, so
// that what is searched is what the operator reads).
#include <string>
#include <string_view>

namespace bw {

constexpr unsigned char kAvatarLead = 0x16;

// The text with every code taken out; a code cut off by the end of the text
// goes with what there is of it.
std::string withoutAvatarCodes(std::string_view text);

}  // namespace bw
