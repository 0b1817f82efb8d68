/*
 * Shows the members of an archive file as a scrolling list that takes over the console window
 * until Esc. The entry under the bar is first checked by its leading bytes, then listed. Each
 * refusal on the way is told to the user and returns before the window is cleared, so the file
 * list stays on screen. Once a listing is open, a loop redraws the whole window before each key,
 * and the main frame is drawn again afterwards.
 */
#include "ui/archive_window.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "fileops/archive_description.h"
#include "fileops/archive_type.h"
#include "fileops/context.h"
#include "platform/keys.h"
#include "fileops/viewers.h"
#include "ui/launch_answer.h"
#include "ui/main_frame.h"

namespace bw::ui {
namespace {

constexpr int kWidth = 78;
constexpr std::size_t kNameWidth = 49;
constexpr char kMoreMarker = '\xAF';

// Makes the text exactly `width` bytes long: short text gets trailing blanks, long text loses its
// end.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text.substr(0, width);
}

// A negative size counts as unknown and shows as a question mark.
std::string sizeText(const platform::ArchiveMember& member) {
    if (member.directory) return "<DIR>";
    if (member.size < 0) return "?";
    return std::to_string(member.size);
}

// A time of 0 means no date and gives an empty text, as does a failed conversion.
std::string dateText(std::time_t when) {
    if (when == 0) return "";
    struct tm local{};
    if (::localtime_r(&when, &local) == nullptr) return "";
    char text[32];
    // tm_year counts from 1900, so 2024 is 124 and prints as 24.
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100,
                  local.tm_hour, local.tm_min);
    return text;
}

void drawWindow(platform::Console& console, const Settings& settings, std::string_view title,
                const platform::ArchiveListing& listing, int top) {
    console.setColors(settings.barColor);
    std::string heading = " " + std::string(title) + ": " + std::to_string(listing.members.size()) +
                          (listing.members.size() == 1 ? " member" : " members");
    if (listing.cut) heading += ", the first ones only";
    console.gotoXY(1, 1);
    console.writeGlyphs(padded(heading, kWidth));
    console.setColors(settings.defaultColor);
    for (int row = 0; row < kArchiveRows; ++row) {
        // Rows past the last member are written as blanks, so a short listing still fills the
        // window.
        const std::size_t index = static_cast<std::size_t>(top + row);
        console.gotoXY(1, 2 + row);
        console.writeGlyphs(index < listing.members.size() ? archiveMemberRow(listing.members[index])
                                                           : std::string(kWidth, ' '));
    }
    console.setColors(settings.barColor);
    console.gotoXY(1, 2 + kArchiveRows);
    console.writeGlyphs(padded(" \x18\x19 PgUp PgDn Home End scroll    Esc returns to the list", kWidth));
    console.setColors(settings.defaultColor);
}

}  // namespace

std::string archiveMemberRow(const platform::ArchiveMember& member) {
    std::string name = member.name;
    // A name of 50 bytes or more keeps its first 48 and ends in the marker, 49 in all.
    if (name.size() > kNameWidth) name = name.substr(0, kNameWidth - 1) + kMoreMarker;
    std::string size = sizeText(member);
    if (size.size() < 11) size.insert(0, 11 - size.size(), ' ');
    // The columns add up to the full width: 1 + 49 + 1 + 11 + 2 + 14 for the date = 78.
    return padded(" " + padded(name, kNameWidth) + " " + size + "  " + dateText(member.modified), kWidth);
}

void runArchiveWindow(platform::Console& console, const Settings& settings, std::string_view title,
                      const platform::ArchiveListing& listing) {
    namespace scan = platform::scan;
    const int count = static_cast<int>(listing.members.size());
    // The highest top row that still fills the window; 0 when all members fit, which leaves every
    // scroll key without effect.
    const int lastTop = std::max(0, count - kArchiveRows);
    int top = 0;
    for (;;) {
        drawWindow(console, settings, title, listing, top);
        const platform::KeyPress key = console.readKey();
        if (key.is(platform::key::Esc)) return;
        if (key.isScan(scan::Up)) top = std::max(0, top - 1);
        if (key.isScan(scan::Down)) top = std::min(lastTop, top + 1);
        // A page moves one row less than the window holds, so one member stays visible as a point
        // of reference.
        if (key.isScan(scan::PgUp)) top = std::max(0, top - (kArchiveRows - 1));
        if (key.isScan(scan::PgDn)) top = std::min(lastTop, top + (kArchiveRows - 1));
        if (key.isScan(scan::Home)) top = 0;
        if (key.isScan(scan::End)) top = lastTop;
    }
}

void showArchiveMembers(BrowserState& s) {
    const FileRecord& entry = s.barEntry();
    const fileops::AreaFileHead head =
        fileops::readAreaFileHead(s.settings, s.area.downloadPath, entry.name, fileops::kSignatureWindow);
    // Started here means that the head was read; any other outcome is wrapped in a Launch to reuse
    // the wording of launch answers.
    if (head.outcome != fileops::LaunchOutcome::Started) {
        s.tell(archiveShellAnswer(fileops::Launch{head.outcome, head.reason, 0, {}}, entry.name, {}));
        return;
    }
    if (!fileops::readableInProgram(head.leadingBytes)) {
        // The kind only serves the message; an unrecognised one passes an empty type.
        const ArchiverKeyword* kind = fileops::archiveKindOf(head.leadingBytes, kRowUnzip);
        s.tell(notListableAnswer(entry.name, kind != nullptr ? kind->type : std::string_view()));
        return;
    }
    const platform::ArchiveListing listing = platform::listArchive(head.hostPath);
    if (!listing.opened) {
        s.tell(entry.name + " cannot be read as an archive: " + listing.error);
        return;
    }
    s.console.clearWindow();
    runArchiveWindow(s.console, s.settings, entry.name, listing);
    drawMainFrame(s.console, s.settings, true);
}

}  // namespace bw::ui
