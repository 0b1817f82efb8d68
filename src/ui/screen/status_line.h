#pragma once
// The status row's left part (screen row 25, left of "F1 = Help"): one line
// that answers what a command did, shown until the next key.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

// Screen columns 2 to 69 of row 25; "F1 = Help" starts in column 71.
constexpr int kStatusColumn = 2;
constexpr int kStatusWidth = 68;

// Writes `text` (cut with the more-mark where it is too long) over the
// status row's left part, blanks behind it, in the default colours; an empty
// text blanks the part. Leaves the working window selected.
void drawStatusLine(platform::Console& console, const Settings& settings, std::string_view text);

// A count with its thing, singular or plural: "1 entry", "412 entries".
std::string countOf(long long count, std::string_view singular, std::string_view plural);

// A number with a comma between each group of three digits.
std::string withThousands(long long value);

}  // namespace bw::ui
