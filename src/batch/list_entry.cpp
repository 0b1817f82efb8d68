#include "batch/list_entry.h"

#include <cstring>
#include <string_view>

namespace bw::batch {
namespace {

constexpr unsigned char kAvatarCommand = 0x16;
constexpr unsigned char kAvatarEscape = 0x10;  // marks an attribute byte that follows it
constexpr std::size_t kDescriptionColumn = 31;  // text starts in column 32
constexpr std::size_t kNamedWidth = 48;
constexpr std::size_t kCommentWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kOffLine = "         Off-Line  ";

// Cumulative days before each month, as the BBS world counted them; months
// outside 2..12 count like January.
int daysBeforeMonth(int month) {
    static constexpr int kTable[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return (month >= 2 && month <= 12) ? kTable[month] : 0;
}

void appendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + (value / 10) % 10);
    out += static_cast<char>('0' + value % 10);
}

// The size right-aligned in 8 columns (wider when it has more digits).
void appendSize(std::string& out, std::int64_t size) {
    char digits[24];
    int count = 0;
    auto value = static_cast<std::uint64_t>(size);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (count < 8) out.append(static_cast<std::size_t>(8 - count), ' ');
    while (count > 0) out += digits[--count];
}

void buildPrefix(const FileRecord& entry, bool isNew, std::string& prefix) {
    prefix.assign(entry.name);
    if (prefix.size() < 12) prefix.append(12 - prefix.size(), ' ');
    if (entry.size < 1) {
        prefix += kOffLine;
        return;
    }
    appendSize(prefix, entry.size);
    prefix += ' ';
    const auto date = static_cast<std::uint16_t>(entry.date);
    appendTwoDigits(prefix, date & 31);
    prefix += '-';
    appendTwoDigits(prefix, (date >> 5) & 15);
    prefix += '-';
    appendTwoDigits(prefix, (80 + ((date >> 9) & 127)) % 100);
    prefix += isNew ? "* " : "  ";
}

class LineEmitter {
public:
    LineEmitter(ListEntryText& out, bool toNewList) : out_(out), toNewList_(toNewList) {}

    void emit(std::string_view start, std::string_view text) {
        const std::size_t from = out_.allFiles.size();
        out_.allFiles.append(start);
        out_.allFiles.append(text);
        out_.allFiles.append(kLineEnd);
        if (!toNewList_) return;
        const std::size_t newFrom = out_.newFiles.size();
        out_.newFiles.append(out_.allFiles, from, std::string::npos);
        // The new-files list is all new, so the mark would only repeat itself.
        if (out_.newFiles.size() - newFrom >= 31 + kLineEnd.size() && out_.newFiles[newFrom + 29] == '*' &&
            out_.newFiles[newFrom + 30] == ' ') {
            out_.newFiles[newFrom + 29] = ' ';
        }
    }

private:
    ListEntryText& out_;
    bool toNewList_;
};

}  // namespace

int dayNumber(int day, int month, int yearsSince1900) {
    const int y = yearsSince1900;
    return day + daysBeforeMonth(month) + 365 * y - 365 + y / 4 + y / 100;
}

int dayNumberOfFatDate(std::uint16_t fatDate) {
    return dayNumber(fatDate & 31, (fatDate >> 5) & 15, 80 + ((fatDate >> 9) & 127));
}

void stripAvatarCodes(std::string& description) {
    constexpr char kCommand = static_cast<char>(kAvatarCommand);
    std::size_t read = description.find(kCommand);
    if (read == std::string::npos) return;
    const std::size_t length = description.size();
    std::size_t write = read;
    // `read` is at a code here; the text up to the next one moves as one run.
    while (read < length) {
        const bool escaped =
            read + 2 < length && static_cast<unsigned char>(description[read + 2]) == kAvatarEscape;
        const std::size_t codeLength = escaped ? 4 : 3;
        if (length - read <= codeLength) break;
        read += codeLength;
        std::size_t next = description.find(kCommand, read);
        if (next == std::string::npos) next = length;
        if (write != read) std::memmove(description.data() + write, description.data() + read, next - read);
        write += next - read;
        read = next;
    }
    description.resize(write);
}

void formatListEntry(FileRecord& entry, bool cdRom, const NewFileTest& test, ListEntryText& out) {
    stripAvatarCodes(entry.description);

    out.allFiles.clear();
    out.newFiles.clear();
    out.named = !entry.name.empty();
    out.onLine = out.named && entry.size >= 1;
    out.size = entry.size;
    out.isNew = out.onLine && static_cast<long long>(dayNumberOfFatDate(static_cast<std::uint16_t>(entry.date))) +
                                      test.newFilesDays >=
                                  test.today;

    std::string& prefix = out.prefix;
    if (out.named) {
        buildPrefix(entry, out.isNew, prefix);
    } else {
        prefix.clear();
    }
    static const std::string kIndent(kDescriptionColumn, ' ');
    const std::string_view wrapStart = out.named ? std::string_view(kIndent) : std::string_view();
    const std::size_t width = out.named ? kNamedWidth : kCommentWidth;

    LineEmitter emitter(out, out.isNew && !cdRom);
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
}

}  // namespace bw::batch
