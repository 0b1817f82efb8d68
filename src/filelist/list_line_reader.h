#pragma once
// Reads FILES.BBS lines the way a text-mode reader would: CR dropped, LF ends
// a line, the text stops at Ctrl-Z. A list on disk is read in pieces through
// one buffer of fixed size, so a list of any size costs the same memory; a
// line longer than kMaxListLineLength ends the reading (the list is then
// incomplete and must not be saved back).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/list_on_disk.h"

namespace bw {

// Far above the longest line the writer produces (a name column and a
// description of 1535 characters), small enough that a table full of the
// longest names still costs little.
constexpr std::size_t kMaxListLineLength = 4096;

class ListLineReader {
public:
    // Lines out of bytes already in memory (nothing is copied).
    explicit ListLineReader(std::string_view text);
    // Lines read from an open descriptor, through `buffer` (its memory is
    // reused; it is resized to a fixed size once). A descriptor left
    // non-blocking is waited for as a blocking one. With `knownSize`, the
    // file's size when it was opened, a read that comes short of what was
    // asked just there ends the file, without a last read to be told so:
    // for a scan of many lists, where what is appended after the open may
    // as well have been appended after the end was read.
    ListLineReader(int fd, std::string& buffer, std::int64_t knownSize = -1);

    // Sets `out` to the next line (without its LF), valid until the next
    // call. Returns false when nothing was left to read. `reachedEnd` tells
    // that the data ran out while reading this line. A line without a LF at
    // the end of the text counts only when it holds something besides CRs.
    bool next(std::string_view& out, bool& reachedEnd);

    // Reading stopped at a line longer than kMaxListLineLength.
    bool tooLong() const { return tooLong_; }
    // Reading stopped at a read error.
    bool failed() const { return failed_; }

    // Every byte read from the descriptor goes through `hasher` as well.
    void hashInto(ContentHasher* hasher) { hasher_ = hasher; }
    // The descriptor was read to its end, past no Ctrl-Z: every byte of the
    // file went through the hasher.
    bool readWhole() const { return endOfFile_ && !stoppedAtEndOfText_ && !failed_ && !tooLong_; }
    std::uint64_t bytesRead() const { return bytesRead_; }
    // The last byte read (0 before any).
    char lastByte() const { return lastByte_; }

private:
    // Reads more after the unread rest, which moves to the buffer's front.
    void refill();

    int fd_ = -1;
    std::int64_t knownSize_ = -1;
    std::string* buffer_ = nullptr;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;  // no more bytes will come (end of file, Ctrl-Z or an error)
    bool tooLong_ = false;
    bool failed_ = false;
    bool endOfFile_ = false;
    bool stoppedAtEndOfText_ = false;
    ContentHasher* hasher_ = nullptr;
    std::uint64_t bytesRead_ = 0;
    char lastByte_ = 0;
    std::string scratch_;  // a line with a CR inside, without its CRs
};

}  // namespace bw
