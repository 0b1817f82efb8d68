#pragma once
// Typing in the area selector: digits typed within a second of each other
// make an area's number, a letter the first letter of an area's name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bbs/area_record.h"
#include "platform/keys.h"

namespace bw::ui {

// The record at a 1-based position, as the selector reads it.
using AreaReader = std::function<AreaRecord(int recordPosition)>;

// Digits further apart than this start a new number.
constexpr std::int64_t kDigitPauseMs = 1000;

// The position of the area numbered `number`, or else of the area with the
// lowest number above it; nullopt when every number is below.
std::optional<int> areaNumbered(const AreaReader& read, int count, long long number);

// The position of the next area after `barPosition` (going round past the
// last) whose name, leading blanks aside, begins with `letter` in either case.
std::optional<int> nextAreaStartingWith(const AreaReader& read, int count, int barPosition, char letter);

class SelectorTyping {
public:
    // Where the bar goes for `key`, typed at `nowMs`: a digit adds to the
    // number typed so far (or starts one after a pause), a letter looks for
    // a name. Nullopt for any other key, and when nothing answers the typing.
    std::optional<int> answer(const AreaReader& read, int count, int barPosition, platform::KeyPress key,
                              std::int64_t nowMs);

private:
    std::string digits_;
    std::int64_t lastDigitMs_ = 0;
};

}  // namespace bw::ui
