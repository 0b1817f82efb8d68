/*
 * Turns file records into fixed-column text rows and paints the browser's screen from its state.
 * For each row, redrawBrowser has formatEntryRow build the whole text and writes it in one colour
 * pair; drawAvatarColours then rewrites single characters in their own colours. Both passes take
 * the description from shownDescription, so the text and its attributes match index by index. The
 * column widths are shared too: a change to one moves everything to its right.
 */
#include "ui/browser/browser_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "ui/browser/avatar_colours.h"
#include "ui/browser/browser_border.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {

constexpr char kMoreMarker = '\xAF';
constexpr char kTagMark = '\xFB';
// A file row has 31 characters before its description (mark 1, name 12, size and date with their
// blanks 18), so 45 more end in column 76 and the marker stands in 77. A comment follows the mark
// directly: 76 characters end in column 77, its marker in 78.
constexpr std::size_t kFileLineWidth = 45;
constexpr std::size_t kCommentLineWidth = 76;
constexpr int kNameWidth = 12;

}  // namespace

// Seven columns hold up to 9,999,999 bytes; a larger size is shown in the
// largest unit that keeps it within six digits and its letter, so the date
// and the description stay in their columns.
std::string sizeColumn(std::int64_t size) {
    constexpr std::int64_t kExact = 9'999'999;
    constexpr std::int64_t kSixDigits = 999'999;
    char text[32] = "";
    if (size <= kExact) {
        std::snprintf(text, sizeof text, "%7lld", static_cast<long long>(size));
        return text;
    }
    static constexpr char kUnits[] = {'K', 'M', 'G', 'T', 'P'};
    std::int64_t value = size;
    // Each step divides the already rounded value: 2,000,000,000 bytes are 1,953,125 K, still too
    // wide, so the next step gives "  1907M". P takes whatever is left, at most 8191 for a 64-bit
    // size, so the loop always returns.
    for (char unit : kUnits) {
        value /= 1024;
        if (value <= kSixDigits || unit == 'P') {
            std::snprintf(text, sizeof text, "%6lld%c", static_cast<long long>(value), unit);
            return text;
        }
    }
    return text;
}

// The codes are never drawn: with ShowAvatar their colours are, by
// drawAvatarColours, over the row this text is written in.
ColouredText shownDescription(const FileRecord& entry) {
    // The codes must go before anything is measured, or they would count towards the widths below.
    const ColouredText all = avatarColoured(entry.description);
    const std::size_t separator = all.text.find(static_cast<char>(kLineSeparator));
    const std::size_t length = separator == std::string::npos ? all.text.size() : separator;
    ColouredText line{all.text.substr(0, length),
                      std::vector<int>(all.attributes.begin(), all.attributes.begin() + static_cast<std::ptrdiff_t>(length))};
    // Text and attributes change length together; drawAvatarColours reads attributes[k] for each
    // character of the text without a check.
    auto resize = [&line](std::size_t size) {
        line.text.resize(size, ' ');
        line.attributes.resize(size, ColouredText::kRowColours);
    };
    const std::size_t width = entry.comment() ? kCommentLineWidth : kFileLineWidth;
    if (line.text.size() > width) {
        // Cutting first and then growing by one gives the marker's place the row's colours instead
        // of those of the character cut off there.
        resize(width);
        resize(width + 1);
        line.text.back() = kMoreMarker;
    }
    // Here further lines follow a short first one. "Tool" is padded to 45 characters and the
    // marker becomes the 46th, in the same column as on a file row that was cut.
    if (line.text.size() <= kFileLineWidth && line.text.size() < all.text.size()) {
        resize(kFileLineWidth + 1);
        line.text.back() = kMoreMarker;
    }
    return line;
}

// The flag changes nothing: the text has the same length with and without colours.
std::string displayDescription(const FileRecord& entry, bool) { return shownDescription(entry).text; }

std::string dateColumn(std::uint16_t fatDate) {
    // Day in bits 0-4, month in bits 5-8, years since 1980 in bits 9-15: 0x5E22 is day 2, month 1,
    // 1980 + 47, so " 2- 1-27". The year 2000 comes out as " 0", and a zero word as " 0- 0-80".
    const int day = fatDate & 0x1F;
    const int month = (fatDate >> 5) & 0x0F;
    const int year = (1980 + ((fatDate >> 9) & 0x7F)) % 100;
    char date[16];
    std::snprintf(date, sizeof date, "%2d-%2d-%2d", day, month, year);
    return date;
}

std::string formatEntryRow(const FileRecord& entry, bool showAvatar) {
    std::string row(1, entry.tagged() ? kTagMark : ' ');
    const std::string description = displayDescription(entry, showAvatar);
    if (entry.comment()) {
        row += description;
        return row;
    }
    std::string name = entry.name;
    // Short names are padded, but a longer one is kept whole and pushes the columns after it to
    // the right.
    if (name.size() < static_cast<std::size_t>(kNameWidth)) name.resize(kNameWidth, ' ');
    row += name;
    if (entry.size > 0) {
        row += ' ';
        row += sizeColumn(entry.size);
        row += ' ' + dateColumn(static_cast<std::uint16_t>(entry.date)) + ' ';
    } else {
        // As wide as the size and date with their blanks, 18 characters, so the description starts
        // in the same column.
        row += "    *Off-Line*    ";
    }
    row += description;
    return row;
}

void drawAvatarColours(platform::Console& console, int windowRow, const std::string& row,
                       const ColouredText& description) {
    const int width = console.windowRight() - console.windowLeft() + 1;
    // The description must be the tail of `row`: with 31 characters before it, it starts in column
    // 32.
    const int start = static_cast<int>(row.size() - description.text.size()) + 1;
    const std::uint8_t rowAttribute = console.attribute();
    for (std::size_t k = 0; k < description.text.size(); ++k) {
        const int attribute = description.attributes[k];
        const int column = start + static_cast<int>(k);
        if (attribute == ColouredText::kRowColours || column > width) continue;
        // Bits 0-3 and bit 7 go to the foreground, bits 4-6 to the background: 0x1E is foreground
        // 14 on background 1.
        console.setForeground(attribute & 0x8F);
        console.setBackground((attribute >> 4) & 0x07);
        console.gotoXY(column, windowRow);
        console.writeGlyphs(std::string(1, description.text[k]));
    }
    console.setForeground(rowAttribute & 0x8F);
    console.setBackground((rowAttribute >> 4) & 0x07);
}

void drawBrowserHeader(BrowserState& s) {
    platform::Console& console = s.console;
    console.setColors(s.settings.defaultColor);
    // The header lies on the frame, so the window is the full screen while it is written;
    // selectWorkingWindow below must follow, as the rows are placed relative to the working
    // window.
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.gotoXY(2, 2);
    char number[16];
    std::snprintf(number, sizeof number, "[ %d - ", static_cast<int>(s.area.number));
    std::string header = number;
    header += s.area.name;
    header += " ]";
    // A long area name must leave the frame's corner in column 80 alone.
    header.resize(std::min<std::size_t>(header.size(), platform::kScreenColumns - 2));
    console.writeGlyphs(header);
    selectWorkingWindow(console);
}

void redrawBrowser(BrowserState& s) {
    drawBrowserHeader(s);
    platform::Console& console = s.console;
    // Window rows count from 1 and table positions from 0: with top 5, row 1 shows position 5 and
    // row 21 position 25.
    for (int i = 1; i <= kBrowserRows; ++i) {
        const int position = s.top + i - 1;
        const ColorPair rowColors = i == s.row ? s.settings.barColor : s.settings.defaultColor;
        console.setColors(rowColors);
        if (position > s.last) {
            // Below the list's end a row is blank in the default colours, even if the bar's row
            // number falls there.
            console.setColors(s.settings.defaultColor);
            writeWindowRow(console, i, {});
            continue;
        }
        const FileRecord& entry = s.table[position];
        // A tagged row is written wholly in the bar's foreground, on the row's own background.
        if (entry.tagged()) console.setForeground(s.settings.barColor.foreground);
        const std::string row = formatEntryRow(entry, s.settings.showAvatar);
        writeWindowRow(console, i, row);
        // The bar keeps its own colours.
        if (s.settings.showAvatar && i != s.row && hasAvatarColour(entry.description))
            drawAvatarColours(console, i, row, shownDescription(entry));
    }
    console.setColors(s.settings.defaultColor);
    drawBrowserBorder(s);
    // The status row is left alone while there is nothing to say, so the
    // screen is what it always was until a command answers.
    if (!s.status.empty() || s.statusShown) {
        drawStatusLine(console, s.settings, s.status);
        // An emptied status is still drawn once, over the old message; after that the flag is
        // false and the row is left alone.
        s.statusShown = !s.status.empty();
    }
}

}  // namespace bw::ui
