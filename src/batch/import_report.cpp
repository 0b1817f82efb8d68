/*
 * Turns the finished AreaImport records into text: console lines through areaText and totalText,
 * JSON lines through areaJson and totalJson. Both area forms read the record in the same way: the
 * first `added` entries of `files` are the gains, and an entry of `left` with an empty name speaks
 * for the whole area. Names and messages are held as CP437 bytes, so they pass through text(), or
 * json() for a script, before they join the UTF-8 output. totalsOf needs the `added` counts to be
 * final.
 */
#include "batch/import_report.h"

#include <string_view>

#include "platform/cp437.h"

namespace bw::batch {

namespace {

// Eight blanks: the five columns of the area number and the " - " behind it, so the lines below an
// area start under its name.
constexpr std::string_view kIndent = "        ";

std::string text(std::string_view cp437) { return cp437::glyphsToUtf8(cp437); }

std::string filesText(int count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

std::string twinText(const Twin& twin) {
    return "the same bytes as " + text(twin.name) + " in area " + std::to_string(twin.area.number) + " [" +
           text(twin.area.name) + "]";
}

std::string areaStart(const ImportAreaRef& area) {
    std::string number = std::to_string(area.number);
    // Pads to five columns, so area 12 gets three blanks in front. A longer number is kept whole
    // and shifts its line to the right.
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    return number + " - " + text(area.name) + ": ";
}

// A JSON string of text that is already UTF-8 without control bytes.
std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Only the quote and the backslash are escaped, which is enough as long as the text holds
        // no control byte. A line break has to be put in by the caller as an escape, as
        // descriptionJson does.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string json(std::string_view cp437) { return quoted(text(cp437)); }

// The description's lines joined by a line feed, each line's bytes as their glyphs.
std::string descriptionJson(std::string_view description) {
    std::string out = "\"";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = description.find(static_cast<char>(kLineSeparator), start);
        // Each piece is quoted alone and then loses its outer quotes, so the \n put between pieces
        // is not escaped a second time. The lines A and B give "A\nB", an empty description gives
        // "", and a separator at the very end leaves an empty last line.
        const std::string line = quoted(text(description.substr(start, end - start)));
        out += line.substr(1, line.size() - 2);
        if (end == std::string_view::npos) break;
        out += "\\n";
        start = end + 1;
    }
    return out + "\"";
}

std::string areaFields(const ImportAreaRef& area) {
    return "\"record\":" + std::to_string(area.record) + ",\"area\":" + std::to_string(area.number) +
           ",\"areaName\":" + json(area.name);
}

}  // namespace

const char* reasonWord(LeftReason reason) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // reason that has no word yet.
    switch (reason) {
        case LeftReason::Settling: return "settling";
        case LeftReason::Duplicate: return "duplicate";
        case LeftReason::BadName: return "badname";
        case LeftReason::Full: return "full";
        case LeftReason::Gone: return "gone";
        case LeftReason::NoDirectory: return "nodir";
        case LeftReason::Unreadable: return "unreadable";
        case LeftReason::Cut: return "cut";
        case LeftReason::Unwritable: return "unwritable";
        case LeftReason::Changed: return "changed";
        case LeftReason::Locked: return "locked";
    }
    return "";
}

bool isFailure(LeftReason reason) {
    switch (reason) {
        case LeftReason::Settling:
        case LeftReason::Duplicate:
        case LeftReason::BadName:
        case LeftReason::Gone:
            return false;
        // Whatever is not named above counts as a failure, Full included, so a reason added to the
        // enum is one too until it is listed here.
        default:
            return true;
    }
}

ImportTotals totalsOf(const std::vector<AreaImport>& areas) {
    ImportTotals totals;
    for (const AreaImport& area : areas) {
        totals.added += area.added;
        if (area.added > 0) ++totals.areasGaining;
    }
    return totals;
}

std::string areaText(const AreaImport& area, bool dryRun) {
    if (area.added == 0 && area.left.empty()) return {};
    std::string out = areaStart(area.ref);
    const LeftAlone* wholeArea = nullptr;
    for (const LeftAlone& left : area.left) {
        // The entry for the whole area is set aside for the first line; if there were several, the
        // last would be shown.
        if (left.name.empty()) wholeArea = &left;
    }
    if (area.added > 0) {
        out += filesText(area.added) + (dryRun ? " would be added" : " added");
        if (wholeArea != nullptr) out += "; the rest left alone: " + text(wholeArea->detail);
    } else if (wholeArea != nullptr) {
        out += "left alone: " + text(wholeArea->detail);
    } else {
        out += "nothing added";
    }
    out += "\n";
    if (!area.savedWarning.empty()) out += std::string(kIndent) + text(area.savedWarning) + "\n";
    // The second test keeps the loop inside `files` even if `added` were larger than the vector.
    for (std::size_t k = 0; k < static_cast<std::size_t>(area.added) && k < area.files.size(); ++k) {
        const NewFile& upload = area.files[k];
        if (upload.twin) out += std::string(kIndent) + text(upload.entry.name) + ": listed; " + twinText(*upload.twin) + "\n";
        for (const std::string& note : upload.notes) out += std::string(kIndent) + text(note) + "\n";
    }
    for (const LeftAlone& left : area.left) {
        if (left.name.empty()) continue;
        out += std::string(kIndent) + text(left.name) + ": " + text(left.detail) + "\n";
    }
    return out;
}

std::string totalText(const ImportTotals& totals, bool dryRun) {
    return filesText(totals.added) + (dryRun ? " would be added to " : " added to ") +
           std::to_string(totals.areasGaining) + (totals.areasGaining == 1 ? " area" : " areas") + "\n";
}

std::string areaJson(const AreaImport& area, bool dryRun) {
    std::string out;
    for (std::size_t k = 0; k < static_cast<std::size_t>(area.added) && k < area.files.size(); ++k) {
        const NewFile& upload = area.files[k];
        out += std::string("{\"kind\":\"") + (dryRun ? "wouldAdd" : "added") + "\"," + areaFields(area.ref) +
               ",\"name\":" + json(upload.entry.name) + ",\"size\":" + std::to_string(upload.file.size) +
               ",\"description\":" + descriptionJson(upload.entry.description);
        if (upload.twin) {
            out += ",\"twin\":{" + areaFields(upload.twin->area) + ",\"name\":" + json(upload.twin->name) + "}";
        }
        out += "}\n";
        for (const std::string& note : upload.notes) {
            out += "{\"kind\":\"note\"," + areaFields(area.ref) + ",\"name\":" + json(upload.entry.name) +
                   ",\"message\":" + json(note) + "}\n";
        }
    }
    for (const LeftAlone& left : area.left) {
        out += "{\"kind\":\"left\"," + areaFields(area.ref);
        // An object without a "name" field is about the whole area, which is how a script tells
        // the two apart.
        if (!left.name.empty()) out += ",\"name\":" + json(left.name);
        out += std::string(",\"reason\":\"") + reasonWord(left.reason) + "\",\"message\":" + json(left.detail) + "}\n";
    }
    if (!area.savedWarning.empty()) {
        out += "{\"kind\":\"warning\"," + areaFields(area.ref) + ",\"message\":" + json(area.savedWarning) + "}\n";
    }
    return out;
}

std::string totalJson(const ImportTotals& totals, bool dryRun) {
    return "{\"kind\":\"total\",\"added\":" + std::to_string(totals.added) +
           ",\"areas\":" + std::to_string(totals.areasGaining) + ",\"dryRun\":" + (dryRun ? "true" : "false") + "}\n";
}

}  // namespace bw::batch
