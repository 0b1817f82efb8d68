#include "filelist/list_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/files.h"

namespace bw {

namespace {

constexpr char kEndOfText = 0x1A;

void clearSortFields(FileRecord& record) {
    record.sortName.clear();
    record.sortSize = 0;
    record.sortDate = 0;
    record.sortOrigin = 0;
    record.moveFrom = 0;
}

// Reads FILES.BBS lines out of the list's bytes the way a text-mode reader
// would: CR dropped, LF ends a line, the text stops at Ctrl-Z. A line is taken
// whole, however long: cutting it into pieces would turn the rest of a long
// description into entries of its own, and the writer's padding can make a
// line that was read whole longer than such a piece on the next load. Lines
// point into the text where they can; only one with a CR inside it is copied.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text.substr(0, text.find(kEndOfText))) {}

    // Sets `out` to the next line (without its LF), valid until the next call. Returns false
    // when nothing was left to read. `reachedEnd` tells that the data ran out
    // while reading this line.
    bool next(std::string_view& out, bool& reachedEnd) {
        reachedEnd = false;
        const std::size_t available = text_.size() - pos_;
        if (available == 0) {
            reachedEnd = true;
            return false;
        }
        const char* start = text_.data() + pos_;
        const void* lineFeed = std::memchr(start, '\n', available);
        const std::size_t raw =
            lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) : available;
        std::size_t length = raw;
        if (length > 0 && start[length - 1] == '\r') --length;
        if (std::memchr(start, '\r', length) == nullptr) {
            out = std::string_view(start, length);
            if (lineFeed) {
                pos_ += raw + 1;
                return true;
            }
            pos_ = text_.size();
            reachedEnd = true;
            return length > 0;
        }
        return nextCopied(out, reachedEnd);
    }

private:
    // The general case, a character at a time.
    bool nextCopied(std::string_view& out, bool& reachedEnd) {
        scratch_.clear();
        bool readSomething = false;
        for (;;) {
            if (pos_ >= text_.size()) {
                reachedEnd = true;
                break;
            }
            const char c = text_[pos_++];
            if (c == '\r') continue;
            readSomething = true;
            if (c == '\n') break;
            scratch_.push_back(c);
        }
        out = scratch_;
        return readSomething;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string scratch_;
};

enum class LineKind { File, Continuation, Comment };

LineKind kindOf(std::string_view line) {
    if (line.empty() || line[0] != ' ') return LineKind::File;
    if (line.size() >= 2 && line[1] == '>') return LineKind::Continuation;
    return LineKind::Comment;
}

// Stores at most the description's room; tells whether something was dropped.
bool assignDescription(std::string& description, std::string_view text) {
    const bool fits = text.size() <= static_cast<std::size_t>(kMaxDescriptionLength);
    description.assign(text.substr(0, kMaxDescriptionLength));
    return fits;
}

bool appendContinuation(std::string& description, std::string_view text) {
    const std::size_t room = static_cast<std::size_t>(kMaxDescriptionLength);
    if (description.size() >= room) return false;
    description.push_back(static_cast<char>(kLineSeparator));
    const std::size_t left = room - description.size();
    description.append(text.substr(0, left));
    return text.size() <= left;
}

void makeFileEntry(FileRecord& record, std::string_view line, std::string_view noDescription, bool& cut) {
    const std::size_t space = line.find(' ');
    std::string_view description;
    if (space == std::string_view::npos) {
        record.name.assign(line);
        description = noDescription;
    } else {
        record.name.assign(line.substr(0, space));
        description = line.substr(space + 1);
        const std::size_t text = description.find_first_not_of(' ');
        description = text == std::string_view::npos ? std::string_view{} : description.substr(text);
    }
    if (!assignDescription(record.description, description)) cut = true;
    record.size = 0;
    record.date = 0;
    record.flags = 0;
    clearSortFields(record);
}

void makeCommentEntry(FileRecord& record, std::string_view line, bool& cut) {
    record.name.clear();
    if (!assignDescription(record.description, line.substr(1))) cut = true;
    record.size = 0;
    record.date = 0;
    record.flags = kFlagComment;
    clearSortFields(record);
}

std::int32_t clampedSize(std::int64_t size) {
    if (size > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (size < 0) return 0;
    return static_cast<std::int32_t>(size);
}

}  // namespace

LoadResult parseFileList(std::string_view text, std::string_view noDescription, FileTable& table,
                         const LineProgress& progress) {
    LoadResult result;
    result.opened = true;
    LineReader reader(text);
    std::string_view line;
    const int capacity = table.capacity();
    int current = 0;
    bool made = false;
    int lineNumber = 0;

    // A new entry goes to the next slot; past the table's end the rest of
    // the list is left unread and the load is marked as cut.
    auto nextEntry = [&]() -> FileRecord* {
        const int position = made ? current + 1 : 0;
        if (position >= capacity) {
            result.cut = true;
            return nullptr;
        }
        current = position;
        made = true;
        return &table[current];
    };

    for (;;) {
        ++lineNumber;
        if (progress) progress(lineNumber);
        bool reachedEnd = false;
        if (!reader.next(line, reachedEnd)) break;
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Continuation) {
            // Continuation lines before the first entry belong to nothing.
            if (made && !appendContinuation(table[current].description, line.substr(2)))
                result.cut = true;
        } else {
            FileRecord* record = nextEntry();
            if (!record) break;
            if (kind == LineKind::File)
                makeFileEntry(*record, line, noDescription, result.cut);
            else
                makeCommentEntry(*record, line, result.cut);
        }
        if (reachedEnd) break;
    }
    result.count = made ? current + 1 : 0;
    return result;
}

LoadResult loadFileList(const platform::DriveTable& drives, const AreaRecord& area,
                        std::string_view noDescription, FileTable& table, const LineProgress& progress) {
    // The list's bytes and the directory index are kept from one load to the
    // next, so that loading area after area allocates nothing once the
    // largest list and directory have been seen.
    struct Scratch {
        std::string bytes;
        platform::DirectoryIndex index;
    };
    thread_local Scratch scratch;

    LoadResult result;
    const auto listHost = platform::hostPath(drives, listPathOf(area));
    if (!listHost || !platform::isOrdinaryFile(*listHost)) return result;
    std::string& bytes = scratch.bytes;
    if (!platform::readWholeFile(*listHost, bytes)) return result;

    // One scan of the area's directory serves every line of the list.
    platform::DirectoryIndex& index = scratch.index;
    if (area.downloadPath.empty()) {
        index.rescan(".");
    } else if (const auto host = platform::hostPath(drives, area.downloadPath)) {
        index.rescan(host->empty() ? std::string(".") : *host);
    } else {
        index.clear();
    }

    result = parseFileList(bytes, noDescription, table, progress);
    for (int position = 0; position < result.count; ++position) {
        FileRecord& record = table[position];
        if (record.comment() || record.name.empty()) continue;
        // find() refuses names that are no plain file name.
        if (const platform::FileInfo* info = index.find(record.name)) {
            record.size = clampedSize(info->size);
            record.date = info->fatDate;
        } else {
            record.size = 0;
            record.date = 0;
        }
    }
    return result;
}

}  // namespace bw
