#pragma once
// Letters of code page 437 without regard to case: the ASCII letters and
// the accented ones that have both cases in the code page (é and É, ä and
// Ä ...). The others (ß, á, í ...) have no capital there and stay as they are.
#include <string>
#include <string_view>

namespace bw::cp437 {

// The byte's capital where the code page has one; any other byte as it is.
unsigned char upperCase(unsigned char byte);

// Every byte of the text through upperCase.
std::string upperCased(std::string_view text);

}  // namespace bw::cp437
