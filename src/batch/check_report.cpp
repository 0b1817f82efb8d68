/*
 * Renders a finished CheckReport as text lines or as one JSON object a line, without changing it.
 * Both forms go through walk, which cuts the flat list of findings into areas by the count in each
 * summary, and both close with a line built from totalsOf. The order of the findings and those
 * counts must therefore agree, or findings land under the wrong area.
 */
#include "batch/check_report.h"

#include <array>

#include "batch/list_blocks.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"

namespace bw::batch {
namespace {

// Duplicate has to stay the last kind: this sizes `byKind` and bounds the loops over it, so a kind
// added after it would be counted past the array's end.
constexpr std::size_t kKinds = static_cast<std::size_t>(FindingKind::Duplicate) + 1;
// "unreadable" and "badarchive" have 10 letters, which makes 11 with the blank.
constexpr std::size_t kWordColumn = 11;  // the widest word and a blank

std::string text(std::string_view cp437) { return cp437::glyphsToUtf8(cp437); }

std::string areaLabel(const AreaRef& area) {
    std::string label = "area " + std::to_string(area.number);
    // Area names hold colons and brackets of their own; the brackets mark where one ends.
    label += " [" + text(area.name) + "]";
    return label;
}

// Pads to the column: "cut" gets 8 blanks, "unreadable" one. A word of 11 letters or more still
// gets one blank, and the comparison keeps the unsigned subtraction from wrapping.
std::string lineStart(std::string_view word) {
    std::string line(word);
    line.append(kWordColumn > word.size() ? kWordColumn - word.size() : 1, ' ');
    return line;
}

std::string findingText(const Finding& f) {
    std::string line = lineStart(findingWord(f.kind));
    // Duplicates leave early because their areas are in `files`, one for each copy, and `area` is
    // not filled in for them.
    if (f.kind == FindingKind::Duplicate) {
        line += std::to_string(f.files.size()) + " files of " + formatThousands(static_cast<std::uint64_t>(f.size)) +
                " bytes each:";
        for (std::size_t k = 0; k < f.files.size(); ++k) {
            line += (k == 0 ? " " : ", ") + areaLabel(f.files[k].area) + " " + text(f.files[k].name);
        }
        return line + "\n";
    }
    line += areaLabel(f.area) + ": ";
    const std::string name = text(f.name);
    // Where the directory or list is, as the BBS names it and on the host.
    const std::string where = text(platform::withHostPath(f.path, f.hostPath));
    switch (f.kind) {
        case FindingKind::Missing: line += name + " is listed but not on disk"; break;
        case FindingKind::Unlisted: line += name + " is on disk but not listed"; break;
        case FindingKind::Empty: line += name + " has 0 bytes"; break;
        case FindingKind::BadName: line += name + " is listed but is no plain file name"; break;
        case FindingKind::CutList: line += "the list " + where + " is cut when loaded: " + f.reason; break;
        case FindingKind::NoDirectory: line += "the directory " + where + " does not exist"; break;
        case FindingKind::NoList: line += "the list " + where + " does not exist"; break;
        case FindingKind::UnreadableList:
            line += "the list " + where + " cannot be read: " + text(f.reason);
            break;
        case FindingKind::BadArchive: line += name + " cannot be read as an archive: " + text(f.reason); break;
        case FindingKind::Temporary:
            line += name + " is a temporary file an interrupted write left; the next FileList removes it";
            break;
        // Already returned above; it is listed so that the switch names every kind without a
        // default.
        case FindingKind::Duplicate: break;
    }
    return line + "\n";
}

struct Totals {
    int listed = 0;
    int onDisk = 0;
    std::array<int, kKinds> byKind{};
    int findings = 0;
};

// The file counts are summed from the area summaries, but the findings are counted from the list
// itself, so duplicates are included. Areas with 2 and 1 findings and one duplicate give 4, which
// is also the sum of `byKind`.
Totals totalsOf(const CheckReport& report) {
    Totals totals;
    for (const AreaSummary& area : report.areas) {
        totals.listed += area.listed;
        totals.onDisk += area.onDisk;
    }
    for (const Finding& f : report.findings) ++totals.byKind[static_cast<std::size_t>(f.kind)];
    totals.findings = static_cast<int>(report.findings.size());
    return totals;
}

// Zero takes the plural: "0 files", "1 file", "2 files".
std::string plural(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// JSON strings: the glyphs in UTF-8, quotes and backslashes escaped (the
// glyphs leave no control byte to escape).
std::string json(std::string_view cp437) {
    std::string out = "\"";
    // Escaping comes after the conversion, on the bytes that are really written. It can go byte by
    // byte because every byte of a multi-byte UTF-8 character is 0x80 or above and so never equals
    // a quote or a backslash.
    for (char c : text(cp437)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives the fields without braces, for the caller to set among its own.
std::string jsonArea(const AreaRef& area) {
    return "\"record\":" + std::to_string(area.record) + ",\"area\":" + std::to_string(area.number) +
           ",\"areaName\":" + json(area.name);
}

std::string findingJson(const Finding& f) {
    std::string line = "{\"kind\":\"" + std::string(findingWord(f.kind)) + "\"";
    if (f.kind == FindingKind::Duplicate) {
        // The size goes out as bare digits, without the text form's grouping, to remain a JSON
        // number.
        line += ",\"size\":" + std::to_string(f.size) + ",\"files\":[";
        for (std::size_t k = 0; k < f.files.size(); ++k) {
            if (k > 0) line += ",";
            line += "{" + jsonArea(f.files[k].area) + ",\"name\":" + json(f.files[k].name) + "}";
        }
        return line + "]}\n";
    }
    line += "," + jsonArea(f.area);
    // Empty fields are left out rather than written as "", so a reader has to take name, path and
    // reason as optional.
    if (!f.name.empty()) line += ",\"name\":" + json(f.name);
    if (!f.path.empty()) line += ",\"path\":" + json(f.path);
    if (!f.reason.empty()) line += ",\"reason\":" + json(f.reason);
    return line + "}\n";
}

// Each area's findings, then its summary; the findings that span areas last.
template <typename Finding_, typename Summary_>
void walk(const CheckReport& report, Finding_ onFinding, Summary_ onSummary) {
    // `next` runs on from area to area and is never reset. With counts 2, 0, 1 and five findings,
    // the areas take findings 0 and 1, none, and 2; 3 and 4 are left for the last loop. The counts
    // may not add up to more than the list holds; ReportMerge sets each to the number of findings
    // it appended for that area.
    std::size_t next = 0;
    for (const AreaSummary& area : report.areas) {
        for (int k = 0; k < area.findings; ++k) onFinding(report.findings[next++]);
        onSummary(area);
    }
    for (; next < report.findings.size(); ++next) onFinding(report.findings[next]);
}

}  // namespace

// These words are output that scripts may match on: they open the text lines and serve in JSON
// both as "kind" and as the keys of "byKind". "area" and "total" are taken by the summary lines. A
// word longer than 10 letters would break the text column.
std::string_view findingWord(FindingKind kind) {
    switch (kind) {
        case FindingKind::Missing: return "missing";
        case FindingKind::Unlisted: return "unlisted";
        case FindingKind::Empty: return "empty";
        case FindingKind::BadName: return "badname";
        case FindingKind::CutList: return "cut";
        case FindingKind::NoDirectory: return "nodir";
        case FindingKind::NoList: return "nolist";
        case FindingKind::UnreadableList: return "unreadable";
        case FindingKind::BadArchive: return "badarchive";
        case FindingKind::Temporary: return "temporary";
        case FindingKind::Duplicate: return "duplicate";
    }
    return "";
}

std::string reportText(const CheckReport& report) {
    std::string out;
    walk(
        report, [&](const Finding& f) { out += findingText(f); },
        [&](const AreaSummary& a) {
            out += lineStart("area") + areaLabel(a.area) + ": " + plural(a.listed, "file", "files") + " listed, " +
                   std::to_string(a.onDisk) + " on disk, " + plural(a.findings, "finding", "findings") + "\n";
        });
    const Totals totals = totalsOf(report);
    // The noun follows the number of areas in the file, not the number checked: "1 of 5 areas", "1
    // of 1 area".
    out += lineStart("total") + std::to_string(report.areas.size()) + " of " + plural(report.areasInFile, "area", "areas") +
           " checked: " + std::to_string(totals.listed) + " listed, " + std::to_string(totals.onDisk) + " on disk, " +
           plural(totals.findings, "finding", "findings");
    // Also tells whether a bracket was opened. Two missing files and one duplicate end the line
    // with " (2 missing, 1 duplicate)"; with no findings it stays true and the line ends bare.
    bool first = true;
    for (std::size_t k = 0; k < kKinds; ++k) {
        if (totals.byKind[k] == 0) continue;
        out += (first ? " (" : ", ") + std::to_string(totals.byKind[k]) + " " +
               std::string(findingWord(static_cast<FindingKind>(k)));
        first = false;
    }
    return out + (first ? "\n" : ")\n");
}

// The lines are not wrapped in an array, so the output is read line by line and not parsed as one
// document.
std::string reportJson(const CheckReport& report) {
    std::string out;
    walk(
        report, [&](const Finding& f) { out += findingJson(f); },
        [&](const AreaSummary& a) {
            out += "{\"kind\":\"area\"," + jsonArea(a.area) + ",\"listed\":" + std::to_string(a.listed) +
                   ",\"onDisk\":" + std::to_string(a.onDisk) + ",\"findings\":" + std::to_string(a.findings) + "}\n";
        });
    const Totals totals = totalsOf(report);
    out += "{\"kind\":\"total\",\"areasChecked\":" + std::to_string(report.areas.size()) +
           ",\"areasInFile\":" + std::to_string(report.areasInFile) + ",\"listed\":" + std::to_string(totals.listed) +
           ",\"onDisk\":" + std::to_string(totals.onDisk) + ",\"findings\":" + std::to_string(totals.findings) +
           ",\"byKind\":{";
    // Kinds with a count of 0 are written too, unlike in the text, so a script finds the same keys
    // in every report.
    for (std::size_t k = 0; k < kKinds; ++k) {
        if (k > 0) out += ",";
        out += "\"" + std::string(findingWord(static_cast<FindingKind>(k))) + "\":" + std::to_string(totals.byKind[k]);
    }
    return out + "}}\n";
}

}  // namespace bw::batch
