#pragma once
// Code page 437: the byte set of every text the BBS keeps. Bytes stay CP437
// everywhere inside the program; only the output edges translate.
#include <string>
#include <string_view>

namespace bw::cp437 {

// The glyph of a byte as the PC shows it (0x00-0x1F and 0x7F as their
// pictures, 0x01 as a smiley, 0xFB as a check mark ...). Byte 0 maps to a blank.
char32_t glyph(unsigned char byte);

// The CP437 byte for a Unicode character, or -1 when code page 437 lacks it.
// Printable ASCII maps to itself; controls (below 0x20, 0x7F) give -1.
int fromUnicode(char32_t ch);

// Every byte as its glyph, UTF-8 encoded: for text that comes from files.
std::string glyphsToUtf8(std::string_view cp437Text);

// The program's own messages: LF, CR, BEL, TAB and BS stay controls, every
// other byte becomes its glyph.
std::string messageToUtf8(std::string_view cp437Text);

// The ASCII character nearest to a byte's glyph, for a terminal whose
// character set lacks the glyph: é as e, ß as s, the box characters as
// + - = |, » as >; '?' where nothing is near.
char nearestAscii(unsigned char byte);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace bw::cp437
