#pragma once
// The generated lists in UTF-8, for a BBS's web page and today's terminals:
// every CP437 byte as the glyph the PC shows for it, control bytes included
// (a byte from a description is never sent as a control), except the line
// ends the lists are made of. No byte-order mark.
#include <string>
#include <string_view>

namespace bw::batch {

// Appends the list text `cp437` to `out` in UTF-8; CR and LF stay line ends.
void appendListTextAsUtf8(std::string& out, std::string_view cp437);

}  // namespace bw::batch
