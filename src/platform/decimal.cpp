#include "platform/decimal.h"

#include <algorithm>

namespace bw::platform {

std::int64_t readDecimal(std::string_view text, DecimalRange range, std::string_view blanks) {
    std::size_t i = std::min(text.find_first_not_of(blanks), text.size());
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits are counted without sign, up to the farther bound; what lies
    // beyond is clipped anyway. Unsigned, so that every int64 range fits.
    const std::uint64_t belowZero = range.lowest < 0 ? static_cast<std::uint64_t>(-(range.lowest + 1)) + 1 : 0;
    const std::uint64_t aboveZero = range.highest > 0 ? static_cast<std::uint64_t>(range.highest) : 0;
    const std::uint64_t ceiling = std::max(belowZero, aboveZero);
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        magnitude = magnitude > ceiling / 10 ? ceiling : std::min(magnitude * 10 + digit, ceiling);
    }
    // A magnitude at a bound's distance from zero reaches or passes that bound.
    if (negative) {
        if (magnitude >= belowZero) return range.lowest;
        return std::clamp(-static_cast<std::int64_t>(magnitude), range.lowest, range.highest);
    }
    if (magnitude >= aboveZero) return range.highest;
    return std::clamp(static_cast<std::int64_t>(magnitude), range.lowest, range.highest);
}

}  // namespace bw::platform
