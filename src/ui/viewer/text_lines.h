#pragma once
// Where the lines of a paged text begin and end, found by reading only the
// bytes around them, so that a file of any size is shown at once. A line
// ends at LF (a CR before it is dropped) or at the end of the text; a line
// longer than kViewerLineBytes is shown as several of that length, so that
// no line costs more than that.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_pages.h"

namespace bw::ui {

constexpr std::int64_t kViewerLineBytes = 4096;

class TextLines {
public:
    explicit TextLines(platform::TextPages& pages) : pages_(pages) {}

    std::int64_t size() const { return pages_.size(); }
    bool empty() const { return pages_.size() == 0; }

    // The start of the line after the one starting at `start`; size() after the last.
    std::int64_t next(std::int64_t start);
    // The start of the line before the one starting at `start` (0 for the first).
    std::int64_t previous(std::int64_t start);
    // The start of the last line (0 for an empty text).
    std::int64_t lastLine() { return previous(size()); }

    // The line starting at `start`, without its end.
    const std::string& text(std::int64_t start);

    // A failure, with why, when the last read of the text failed.
    const platform::Result<>& lastRead() const { return pages_.lastRead(); }

private:
    // The byte at `offset`, or -1 outside the text or when it cannot be read.
    int byteAt(std::int64_t offset);

    platform::TextPages& pages_;
    std::string line_;
};

}  // namespace bw::ui
