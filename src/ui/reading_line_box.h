#pragma once
// The "Reading line #" box while a list loads. The count in the console goes
// up with every line; the terminal is brought up to date with the first line
// and then at most every kReadingBoxInterval milliseconds, so a long list is
// not slowed down by its own progress.
#include <cstdint>
#include <functional>

#include "platform/console.h"

namespace bw::ui {

constexpr std::int64_t kReadingBoxInterval = 100;

class ReadingLineBox {
public:
    using Milliseconds = std::function<std::int64_t()>;
    ReadingLineBox(platform::Console& console, platform::ColorPair colors, Milliseconds now);

    // The loader's progress: called before each line is read.
    void operator()(int lineNumber);

private:
    platform::Console& console_;
    platform::ColorPair colors_;
    Milliseconds now_;
    bool drawn_ = false;
    std::int64_t shownAt_ = 0;
};

}  // namespace bw::ui
