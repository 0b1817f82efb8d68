/*
 * Cuts a list into lines, handed out as views over text in memory or over a buffer filled from a
 * descriptor. The unread bytes lie between pos_ and end_; next() takes a line from them and calls
 * refill() while they hold no LF and more may come. Text in memory starts with atEnd_ set, so
 * refill(), which needs buffer_, is not reached for it.
 */
#include "filelist/list_line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "filelist/list_grammar.h"
#include "platform/regular_file.h"

namespace bw {

namespace {

// Room for the longest line and its LF, and as much again for reading ahead.
constexpr std::size_t kBufferSize = 2 * (kMaxListLineLength + 1) + 65536;

}  // namespace

// Without an end byte find() gives npos, the largest size, so the minimum is the whole text.
ListLineReader::ListLineReader(std::string_view text)
    : data_(text.data()), end_(std::min(text.size(), text.find(kEndOfText))), atEnd_(true) {}

ListLineReader::ListLineReader(int fd, std::string& buffer, std::int64_t knownSize)
    : fd_(fd), knownSize_(knownSize), buffer_(&buffer) {
    // Resizing can move the memory, so data_ is taken afterwards; the buffer must then stay
    // unresized while the reader is in use.
    if (buffer.size() != kBufferSize) buffer.resize(kBufferSize);
    data_ = buffer.data();
}

void ListLineReader::refill() {
    char* base = buffer_->data();
    const std::size_t rest = end_ - pos_;
    // The two ranges may overlap, hence memmove. Views from earlier next() calls are overwritten
    // here.
    if (rest > 0 && pos_ > 0) std::memmove(base, base + pos_, rest);
    pos_ = 0;
    end_ = rest;
    while (end_ < buffer_->size()) {
        const std::size_t asked = buffer_->size() - end_;
        const ssize_t n = platform::readWaiting(fd_, base + end_, asked);
        if (n < 0) {
            failed_ = true;
            atEnd_ = true;
            return;
        }
        if (n == 0) {
            endOfFile_ = true;
            atEnd_ = true;
            return;
        }
        const std::string_view piece(base + end_, static_cast<std::size_t>(n));
        // Hash and count take the whole piece, before it is cut at an end byte.
        if (hasher_ != nullptr) hasher_->add(piece);
        bytesRead_ += piece.size();
        lastByte_ = piece.back();
        const char* stop = static_cast<const char*>(std::memchr(base + end_, kEndOfText, static_cast<std::size_t>(n)));
        if (stop != nullptr) {
            end_ = static_cast<std::size_t>(stop - base);
            stoppedAtEndOfText_ = true;
            atEnd_ = true;
            return;
        }
        end_ += static_cast<std::size_t>(n);
        // A short read alone proves no end; the count must stand at knownSize_ too. With 100 known
        // and 100 read of 73730 asked, no further read is made.
        if (static_cast<std::size_t>(n) < asked && knownSize_ >= 0 &&
            bytesRead_ == static_cast<std::uint64_t>(knownSize_)) {
            endOfFile_ = true;
            atEnd_ = true;
            return;
        }
        // Enough for the next line: the rest is read when it is needed.
        if (std::memchr(base + end_ - static_cast<std::size_t>(n), '\n', static_cast<std::size_t>(n)) != nullptr)
            return;
    }
}

bool ListLineReader::next(std::string_view& out, bool& reachedEnd) {
    reachedEnd = false;
    const char* lineFeed = nullptr;
    for (;;) {
        const std::size_t available = end_ - pos_;
        lineFeed = available == 0 ? nullptr
                                  : static_cast<const char*>(std::memchr(data_ + pos_, '\n', available));
        if (lineFeed != nullptr || atEnd_) break;
        // 4097 bytes without a LF are already too long. Stopping here also keeps the rest smaller
        // than the buffer, so refill() has room.
        if (available > kMaxListLineLength) break;
        refill();
    }
    const char* start = data_ + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t raw = lineFeed ? static_cast<std::size_t>(lineFeed - start) : available;
    // A CR before the LF counts towards the limit.
    if (raw > kMaxListLineLength) {
        tooLong_ = true;
        reachedEnd = true;
        pos_ = end_;
        atEnd_ = true;
        return false;
    }
    if (available == 0) {
        reachedEnd = true;
        return false;
    }
    pos_ += lineFeed ? raw + 1 : raw;
    if (!lineFeed) reachedEnd = true;

    std::size_t length = raw;
    if (length > 0 && start[length - 1] == '\r') --length;
    if (std::memchr(start, '\r', length) == nullptr) {
        out = std::string_view(start, length);
        // A final lone CR has length 0 and no LF, so it is no line; an empty line with its LF is
        // one.
        return lineFeed != nullptr || length > 0;
    }
    // The rare line with a CR inside: copied without its CRs.
    scratch_.clear();
    for (std::size_t i = 0; i < length; ++i)
        if (start[i] != '\r') scratch_.push_back(start[i]);
    out = scratch_;
    return lineFeed != nullptr || !scratch_.empty();
}

}  // namespace bw
