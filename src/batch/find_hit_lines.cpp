/*
 * Formats one search hit, either as an aligned text line still in code page 437 or as a JSON line
 * already in UTF-8. Both forms take the description without its AVATAR codes and treat a size of
 * zero or less as off-line, in which case the stored date is not shown. The text form keeps the
 * first description line, the JSON form all of them.
 */
#include "batch/find_hit_lines.h"

#include <cstdio>

#include "filelist/avatar_codes.h"
#include "platform/cp437.h"

namespace bw::batch {
namespace {

constexpr std::size_t kNameWidth = 12;

struct FatDate {
    int day, month, year;
};

// Unpacks the FAT layout from the low 16 bits: five bits of day, four of month, seven of years
// since 1980. For 7960 that is day 24, month 8 and 1980 + 15, so 24 August 1995.
FatDate fatDateOf(std::int32_t word) {
    const auto date = static_cast<std::uint16_t>(word);
    return {date & 31, (date >> 5) & 15, 1980 + ((date >> 9) & 127)};
}

std::string descriptionText(const FileRecord& entry) { return withoutAvatarCodes(entry.description); }

std::string firstLine(const std::string& text) {
    // Without a separator find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find(static_cast<char>(kLineSeparator)));
}

// The glyphs in UTF-8, quotes and backslashes escaped; the glyphs leave no
// control byte to escape.
void appendJsonText(std::string& out, std::string_view cp437Text) {
    for (char c : cp437::glyphsToUtf8(cp437Text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
}

std::string jsonString(std::string_view cp437Text) {
    std::string out = "\"";
    appendJsonText(out, cp437Text);
    return out + "\"";
}

// The description's lines, one "\n" between neighbours.
std::string jsonLines(std::string_view text) {
    std::string out = "\"";
    for (;;) {
        // The text is split before conversion, since the separator would otherwise be turned into
        // a glyph. "a", separator, "b" becomes "a\nb" with a two-character escape; empty text
        // gives an empty JSON string.
        const std::size_t end = text.find(static_cast<char>(kLineSeparator));
        appendJsonText(out, text.substr(0, end));
        if (end == std::string_view::npos) break;
        out += "\\n";
        text.remove_prefix(end + 1);
    }
    return out + "\"";
}

}  // namespace

std::string findHitText(const AreaRecord& area, const FileRecord& entry) {
    char head[64];
    std::snprintf(head, sizeof head, "%5d  ", static_cast<int>(area.number));
    std::string line = head;
    std::string name = entry.name;
    // Shorter names are padded, but a longer one is kept whole and pushes the columns after it to
    // the right.
    if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
    line += name;
    if (entry.size > 0) {
        const FatDate d = fatDateOf(entry.date);
        char columns[64];
        // For sizes of up to ten digits this is 23 characters, as wide as the off-line text below,
        // so the descriptions line up. The year shows two digits: 2003 becomes 03.
        std::snprintf(columns, sizeof columns, " %10lld  %02d-%02d-%02d  ", static_cast<long long>(entry.size), d.day,
                      d.month, d.year % 100);
        line += columns;
    } else {
        line += "   Off-Line            ";
    }
    line += firstLine(descriptionText(entry));
    line += '\n';
    return line;
}

std::string findHitJson(int recordPosition, const AreaRecord& area, const FileRecord& entry) {
    std::string line = "{\"record\":" + std::to_string(recordPosition) + ",\"area\":" + std::to_string(area.number) +
                       ",\"areaName\":" + jsonString(area.name) + ",\"name\":" + jsonString(entry.name) +
                       ",\"size\":" + std::to_string(entry.size > 0 ? entry.size : 0) + ",\"date\":";
    if (entry.size > 0) {
        const FatDate d = fatDateOf(entry.date);
        char date[32];
        std::snprintf(date, sizeof date, "\"%04d-%02d-%02d\"", d.year, d.month, d.day);
        line += date;
    } else {
        line += "null";
    }
    line += std::string(",\"offLine\":") + (entry.size > 0 ? "false" : "true");
    line += ",\"description\":" + jsonLines(descriptionText(entry)) + "}\n";
    return line;
}

std::string findCountText(long long hits) {
    return "\n" + std::to_string(hits) + (hits == 1 ? " file found.\n" : " files found.\n");
}

}  // namespace bw::batch
