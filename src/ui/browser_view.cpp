#include "ui/browser_view.h"

#include <algorithm>
#include <cstdio>

#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

constexpr unsigned char kAvatarLead = 0x16;
constexpr unsigned char kAvatarLongCode = 0x10;
constexpr char kMoreMarker = '\xAF';
constexpr char kTagMark = '\xFB';
constexpr std::size_t kFileLineWidth = 45;
constexpr std::size_t kCommentLineWidth = 76;
constexpr int kNameWidth = 12;

}  // namespace

// A code is 0x16 and two bytes, or three when the text's first 0x10 stands two
// places after the 0x16 (the search for that 0x10 runs over the whole text,
// as the display always did).
std::string withoutAvatarCodes(std::string_view text) {
    std::string result(text);
    for (;;) {
        const std::size_t lead = result.find(static_cast<char>(kAvatarLead));
        if (lead == std::string::npos) break;
        const std::size_t longCode = result.find(static_cast<char>(kAvatarLongCode));
        const std::size_t length = longCode == lead + 2 ? 4 : 3;
        result.erase(lead, length);  // erase stops at the end: nothing past it is read
    }
    return result;
}

std::string displayDescription(const FileRecord& entry, bool showAvatar) {
    const std::string text = showAvatar ? entry.description : withoutAvatarCodes(entry.description);
    const std::size_t separator = text.find(static_cast<char>(kLineSeparator));
    std::string line = separator == std::string::npos ? text : text.substr(0, separator);

    const std::size_t width = entry.comment() ? kCommentLineWidth : kFileLineWidth;
    if (line.size() > width) {
        line.resize(width);
        line += kMoreMarker;
    }
    if (line.size() <= kFileLineWidth && line.size() < text.size()) {
        line.resize(kFileLineWidth, ' ');
        line += kMoreMarker;
    }
    return line;
}

std::string formatEntryRow(const FileRecord& entry, bool showAvatar) {
    std::string row(1, entry.tagged() ? kTagMark : ' ');
    const std::string description = displayDescription(entry, showAvatar);
    if (entry.comment()) {
        row += description;
        return row;
    }
    std::string name = entry.name;
    if (name.size() < static_cast<std::size_t>(kNameWidth)) name.resize(kNameWidth, ' ');
    row += name;
    if (entry.size > 0) {
        const int day = entry.date & 0x1F;
        const int month = (entry.date >> 5) & 0x0F;
        const int year = (1980 + ((entry.date >> 9) & 0x7F)) % 100;
        char columns[40];
        std::snprintf(columns, sizeof columns, " %7d %2d-%2d-%2d ", static_cast<int>(entry.size), day, month,
                      year);
        row += columns;
    } else {
        row += "    *Off-Line*    ";
    }
    row += description;
    return row;
}

void drawBrowserHeader(BrowserState& s) {
    platform::Console& console = s.console;
    console.setColors(s.settings.defaultColor);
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
    for (int i = 1; i <= kBrowserRows; ++i) {
        const int position = s.top + i - 1;
        const ColorPair rowColors = i == s.row ? s.settings.barColor : s.settings.defaultColor;
        console.setColors(rowColors);
        if (position > s.last) {
            console.setColors(s.settings.defaultColor);
            writeWindowRow(console, i, {});
            continue;
        }
        const FileRecord& entry = s.table[position];
        // A tagged row is written wholly in the bar's foreground, on the row's own background.
        if (entry.tagged()) console.setForeground(s.settings.barColor.foreground);
        writeWindowRow(console, i, formatEntryRow(entry, s.settings.showAvatar));
    }
    console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
