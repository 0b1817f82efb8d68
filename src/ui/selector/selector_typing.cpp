/*
 * Turns a key typed in the area selector into the position its bar should move to.
 * SelectorTyping::answer gathers digits into a number for areaNumbered and hands a letter to
 * nextAreaStartingWith; both read records through the caller's reader and give a 1-based position
 * or nothing. The digits typed so far and the time of the last one are the state kept between
 * keys.
 */
#include "ui/selector/selector_typing.h"

#include <cctype>

namespace bw::ui {

std::optional<int> areaNumbered(const AreaReader& read, int count, long long number) {
    std::optional<int> above;
    long long aboveNumber = 0;
    for (int position = 1; position <= count; ++position) {
        const long long found = read(position).number;
        if (found == number) return position;
        // The strict comparison keeps the first position when several areas share the lowest
        // number above.
        if (found > number && (!above || found < aboveNumber)) {
            above = position;
            aboveNumber = found;
        }
    }
    return above;
}

std::optional<int> nextAreaStartingWith(const AreaReader& read, int count, int barPosition, char letter) {
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (int step = 1; step <= count; ++step) {
        // Wraps past the last area: with 5 areas and the bar on 5, step 1 gives (5 - 1 + 1) % 5 +
        // 1 = 1. The last step comes back to the bar's own area.
        const int position = (barPosition - 1 + step) % count + 1;
        const std::string name = read(position).name;
        const std::size_t first = name.find_first_not_of(' ');
        if (first != std::string::npos && std::toupper(static_cast<unsigned char>(name[first])) == wanted)
            return position;
    }
    return std::nullopt;
}

std::optional<int> SelectorTyping::answer(const AreaReader& read, int count, int barPosition,
                                          platform::KeyPress key, std::int64_t nowMs) {
    if (key.extended || count <= 0) return std::nullopt;
    if (key.code >= '0' && key.code <= '9') {
        if (digits_.empty() || nowMs - lastDigitMs_ > kDigitPauseMs) digits_.clear();
        // Area numbers have five digits at most; a longer run starts over.
        if (digits_.size() >= 5) digits_.clear();
        digits_ += static_cast<char>(key.code);
        lastDigitMs_ = nowMs;
        // One to five digits stand here, so stoll can neither throw nor overflow.
        return areaNumbered(read, count, std::stoll(digits_));
    }
    digits_.clear();
    if (std::isalpha(key.code) == 0 || key.code > 0x7F) return std::nullopt;
    return nextAreaStartingWith(read, count, barPosition, static_cast<char>(key.code));
}

}  // namespace bw::ui
