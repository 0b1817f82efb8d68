#pragma once
// Decimal numbers in the text the program is given (settings values, options).
#include <cstdint>
#include <string_view>

namespace bw::platform {

// The blanks C's number readers skip.
inline constexpr std::string_view kStandardBlanks = " \t\n\v\f\r";

struct DecimalRange {
    std::int64_t lowest;
    std::int64_t highest;
};

// Leading `blanks` skipped, an optional sign, digits up to the first other
// character; text without digits reads as 0. A value beyond the range stops
// at its bound instead of wrapping.
std::int64_t readDecimal(std::string_view text, DecimalRange range, std::string_view blanks = kStandardBlanks);

}  // namespace bw::platform
