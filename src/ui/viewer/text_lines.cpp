#include "ui/viewer/text_lines.h"

#include <algorithm>

namespace bw::ui {
namespace {

// How far back a line's beginning is looked for: beyond it the line before
// is taken to begin one line length back, so that going up never reads a
// whole file without line ends.
constexpr std::int64_t kLookBack = 16 * kViewerLineBytes;

}  // namespace

int TextLines::byteAt(std::int64_t offset) {
    const std::string_view bytes = pages_.from(offset);
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
}

std::int64_t TextLines::next(std::int64_t start) {
    const std::int64_t total = size();
    if (start >= total) return total;
    // A line of exactly the longest length keeps its LF with it.
    std::int64_t at = start;
    const std::int64_t limit = std::min(total, start + kViewerLineBytes + 1);
    while (at < limit) {
        const std::string_view bytes = pages_.from(at);
        if (bytes.empty()) return total;  // unreadable from here: nothing more to show
        const std::size_t room = static_cast<std::size_t>(std::min<std::int64_t>(limit - at, bytes.size()));
        const std::size_t lf = bytes.substr(0, room).find('\n');
        if (lf != std::string_view::npos) return at + static_cast<std::int64_t>(lf) + 1;
        at += static_cast<std::int64_t>(room);
    }
    if (total - start <= kViewerLineBytes) return total;
    return start + kViewerLineBytes;
}

std::int64_t TextLines::previous(std::int64_t start) {
    if (start <= 0) return 0;
    start = std::min(start, size());
    const bool afterLineEnd = byteAt(start - 1) == '\n';
    if (!afterLineEnd && start < size()) {
        // `start` splits a long line: the piece before is a whole length.
        return std::max<std::int64_t>(0, start - kViewerLineBytes);
    }
    // The line before ends at start - 1 (its LF, or the text's end).
    const std::int64_t contentEnd = afterLineEnd ? start - 1 : start;
    std::int64_t lineStart = -1;
    const std::int64_t lowest = std::max<std::int64_t>(0, contentEnd - kLookBack);
    for (std::int64_t at = contentEnd - 1; at >= lowest; --at) {
        const int b = byteAt(at);
        if (b < 0) break;
        if (b == '\n') {
            lineStart = at + 1;
            break;
        }
    }
    if (lineStart < 0) {
        if (lowest > 0) return std::max<std::int64_t>(0, contentEnd - kViewerLineBytes);
        lineStart = 0;
    }
    // The last piece of that line, as next() cuts it from its start.
    const std::int64_t length = contentEnd - lineStart;
    const std::int64_t pieces = length <= kViewerLineBytes ? 0 : (length - 1) / kViewerLineBytes;
    return lineStart + pieces * kViewerLineBytes;
}

const std::string& TextLines::text(std::int64_t start) {
    line_.clear();
    const std::int64_t end = next(start);
    std::int64_t at = start;
    while (at < end) {
        const std::string_view bytes = pages_.from(at);
        if (bytes.empty()) break;
        const std::size_t take = static_cast<std::size_t>(std::min<std::int64_t>(end - at, bytes.size()));
        line_.append(bytes.substr(0, take));
        at += static_cast<std::int64_t>(take);
    }
    if (!line_.empty() && line_.back() == '\n') line_.pop_back();
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return line_;
}

}  // namespace bw::ui
