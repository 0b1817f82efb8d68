#pragma once
// The "Reading line #" box while a list loads. The terminal is brought up to
// date with the first line and then at most every kReadingBoxInterval
// milliseconds, so a long list is not slowed down by its own progress; the
// count is written into the console only then, and at the end.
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
    // After the load: the box holds the last count reported.
    void finish();

private:
    void showCount();

    platform::Console& console_;
    platform::ColorPair colors_;
    Milliseconds now_;
    bool drawn_ = false;
    int lineNumber_ = 0;
    std::int64_t shownAt_ = 0;
};

}  // namespace bw::ui
