#include "batch/list_entry.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "filelist/avatar_codes.h"

namespace bw::batch {
namespace {

constexpr std::size_t kDescriptionColumn = 31;  // text starts in column 32
constexpr std::size_t kNamedWidth = 48;
constexpr std::size_t kCommentWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kOffLine = "         Off-Line  ";
constexpr std::string_view kIndent = "                               ";
static_assert(kIndent.size() == kDescriptionColumn);

// Cumulative days before each month, as the BBS world counted them; months
// outside 2..12 count like January.
int daysBeforeMonth(int month) {
    static constexpr int kTable[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return (month >= 2 && month <= 12) ? kTable[month] : 0;
}

// The columns after the name: the size right-aligned in 8 (wider when it
// has more digits), the date and the new mark, or the off-line text. Gives
// the end of what it wrote; `out` has room for 40 bytes.
char* writeSizeAndDate(char* out, const FileRecord& entry, bool isNew) {
    if (entry.size < 1) {
        std::memcpy(out, kOffLine.data(), kOffLine.size());
        return out + kOffLine.size();
    }
    // Two digits at a time, from the right.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[24];
    char* first = digits + sizeof digits;
    auto value = static_cast<std::uint64_t>(entry.size);
    while (value >= 100) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * value, 2);
    } else {
        *--first = static_cast<char>('0' + value);
    }
    const auto count = static_cast<int>(digits + sizeof digits - first);
    for (int pad = count; pad < 8; ++pad) *out++ = ' ';
    std::memcpy(out, first, static_cast<std::size_t>(count));
    out += count;
    *out++ = ' ';
    const auto date = static_cast<std::uint16_t>(entry.date);
    auto twoDigits = [&out](int number) {
        *out++ = static_cast<char>('0' + (number / 10) % 10);
        *out++ = static_cast<char>('0' + number % 10);
    };
    twoDigits(date & 31);
    *out++ = '-';
    twoDigits((date >> 5) & 15);
    *out++ = '-';
    twoDigits((80 + ((date >> 9) & 127)) % 100);
    *out++ = isNew ? '*' : ' ';
    *out++ = ' ';
    return out;
}

// An entry's lines are put together in one piece and reach each list with
// one append: a list is made of a great many short lines.
class LineEmitter {
public:
    LineEmitter(std::vector<char>& buffer, std::size_t bound) {
        if (buffer.size() < bound) buffer.resize(bound);
        begin_ = at_ = buffer.data();
    }

    void emit(std::string_view start, std::string_view text) {
        if (start.data() == kIndent.data()) {
            // Most lines start indented: blanks of a size known here.
            std::memset(at_, ' ', kDescriptionColumn);
        } else if (!start.empty()) {
            // A comment's lines start with nothing: no copy from nowhere.
            std::memcpy(at_, start.data(), start.size());
        }
        at_ += start.size();
        if (!text.empty()) std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        *at_++ = '\r';
        *at_++ = '\n';
        if (firstLine_ == 0) firstLine_ = static_cast<std::size_t>(at_ - begin_);
    }

    std::string_view lines() const { return {begin_, static_cast<std::size_t>(at_ - begin_)}; }
    std::size_t firstLineLength() const { return firstLine_; }

private:
    char* begin_ = nullptr;
    char* at_ = nullptr;
    std::size_t firstLine_ = 0;
};

}  // namespace

int dayNumber(int day, int month, int yearsSince1900) {
    const int y = yearsSince1900;
    return day + daysBeforeMonth(month) + 365 * y - 365 + y / 4 + y / 100;
}

int dayNumberOfFatDate(std::uint16_t fatDate) {
    return dayNumber(fatDate & 31, (fatDate >> 5) & 15, 80 + ((fatDate >> 9) & 127));
}

void stripAvatarCodes(std::string& description) { removeAvatarCodes(description, AvatarLongCode::MarkInPlace); }

ListEntryFacts appendListEntry(FileRecord& entry, bool cdRom, const NewFileTest& test, std::string& allFiles,
                               std::string& newFiles) {
    stripAvatarCodes(entry.description);

    ListEntryFacts facts;
    facts.named = !entry.name.empty();
    facts.onLine = facts.named && entry.size >= 1;
    facts.size = entry.size;
    facts.isNew = facts.onLine && static_cast<long long>(dayNumberOfFatDate(static_cast<std::uint16_t>(entry.date))) +
                                          test.newFilesDays >=
                                      test.today;

    // The first line's start: the name padded to 12 columns, then the rest.
    // This buffer and the one below are kept from one entry to the next, so
    // that listing an area allocates nothing per entry. The scan formats on
    // one thread only, but they are per thread so that nothing depends on
    // which thread that is.
    thread_local std::string prefix;
    prefix.clear();
    if (facts.named) {
        char columns[40];
        char* end = writeSizeAndDate(columns, entry, facts.isNew);
        prefix.append(entry.name);
        if (prefix.size() < 12) prefix.append(12 - prefix.size(), ' ');
        prefix.append(columns, static_cast<std::size_t>(end - columns));
    }
    const std::string_view wrapStart = facts.named ? std::string_view(kIndent) : std::string_view();
    const std::size_t width = facts.named ? kNamedWidth : kCommentWidth;

    // Every line but the first starts with at most the indent, and every
    // line takes at least one byte of the description or ends a piece of it.
    thread_local std::vector<char> buffer;
    const std::size_t bound =
        prefix.size() + (entry.description.size() + 1) * (kDescriptionColumn + kLineEnd.size()) + entry.description.size();
    LineEmitter emitter(buffer, bound);
    std::string_view rest = entry.description;
    bool firstLine = true;
    while (true) {
        const std::size_t separator = rest.find(static_cast<char>(kLineSeparator));
        std::string_view text = rest.substr(0, separator);
        std::string_view start = firstLine ? std::string_view(prefix) : std::string_view(kIndent);
        while (text.size() > width) {
            const std::string_view window = text.substr(0, width);
            const std::size_t space = window.rfind(' ');
            if (space != std::string_view::npos) {
                emitter.emit(start, text.substr(0, space));
                text.remove_prefix(space + 1);
            } else {
                emitter.emit(start, window);
                text.remove_prefix(width);
            }
            start = wrapStart;
        }
        emitter.emit(start, text);
        if (separator == std::string_view::npos) break;
        rest.remove_prefix(separator + 1);
        firstLine = false;
    }
    const std::string_view lines = emitter.lines();
    allFiles.append(lines);
    if (facts.isNew && !cdRom) {
        const std::size_t from = newFiles.size();
        newFiles.append(lines);
        // The new-files list is all new, so the mark would only repeat itself.
        // Only the first line can carry it: the others start indented.
        if (emitter.firstLineLength() >= 31 + kLineEnd.size() && newFiles[from + 29] == '*' &&
            newFiles[from + 30] == ' ') {
            newFiles[from + 29] = ' ';
        }
    }
    return facts;
}

}  // namespace bw::batch
