#pragma once
// "Searching area n of N" while / in the selector searches a big BBS: drawn
// once the search has taken a moment (a small BBS is searched before any
// box would show), and brought to the terminal at most every so often, so
// that the search is not slowed down by its own progress.
#include <cstdint>
#include <functional>

#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

constexpr std::int64_t kSearchBoxDelay = 100;  // milliseconds

class SearchProgressBox {
public:
    using Milliseconds = std::function<std::int64_t()>;
    SearchProgressBox(platform::Console& console, const Settings& settings, Milliseconds now);

    // Called with the areas searched so far and the number in all.
    void operator()(int searched, int total);

private:
    platform::Console& console_;
    const Settings& settings_;
    Milliseconds now_;
    std::int64_t started_;
    std::int64_t shownAt_ = 0;
    bool drawn_ = false;
};

}  // namespace bw::ui
