#include "ui/browser/archive_window.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "fileops/archive_description.h"
#include "fileops/archive_type.h"
#include "fileops/context.h"
#include "platform/keys.h"
#include "fileops/viewers.h"
#include "ui/browser/launch_answer.h"
#include "ui/browser/browser_view.h"
#include "ui/help/help_viewer.h"
#include "ui/screen/main_frame.h"
#include "ui/browser/member_window.h"
#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"
#include "platform/files.h"

namespace bw::ui {
namespace {

constexpr int kWidth = 78;
// A blank stays between the date and the frame.
constexpr std::size_t kNameWidth = 48;
constexpr int kHelpTopic = 40;
constexpr char kMoreMarker = '\xAF';
constexpr std::string_view kKeys = " \x18\x19 PgUp PgDn Home End move    F1 help    Esc returns to the list";

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text.substr(0, width);
}

std::string sizeText(const platform::ArchiveMember& member) {
    if (member.directory) return "<DIR>";
    if (member.size < 0) return "?";
    return std::to_string(member.size);
}

// The date as the browser writes it, then the time.
std::string dateText(std::time_t when) {
    if (when == 0) return "";
    struct tm local{};
    if (::localtime_r(&when, &local) == nullptr) return "";
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d", local.tm_hour, local.tm_min);
    return dateColumn(platform::fatDateOf(when)) + time;
}

}  // namespace

std::string archiveMemberRow(const platform::ArchiveMember& member) {
    std::string name = member.name;
    if (name.size() > kNameWidth) name = name.substr(0, kNameWidth - 1) + kMoreMarker;
    std::string size = sizeText(member);
    if (size.size() < 11) size.insert(0, 11 - size.size(), ' ');
    return padded(" " + padded(name, kNameWidth) + " " + size + "  " + dateText(member.modified), kWidth);
}

void drawMembersWindow(platform::Console& console, const Settings& settings, std::string_view title,
                       const platform::ArchiveListing& listing, const RowsWindow& rows, std::string_view keys,
                       bool barOnEmptyList) {
    std::string heading = " " + std::string(title) + ": " + countOf(rows.count(), "member", "members");
    if (listing.cut) heading += ", the first ones only";
    drawBarRow(console, settings, 1, heading);
    rows.drawRows(
        console, settings,
        [&listing](int position) { return archiveMemberRow(listing.members[static_cast<std::size_t>(position)]); },
        barOnEmptyList);
    drawBarRow(console, settings, 2 + kArchiveRows, keys);
}

std::string enterOnMember(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                          const std::string& hostPath, std::string_view title,
                          const platform::ArchiveListing& listing, std::size_t index) {
    std::string why = viewArchiveMember(console, settings, helpFilePath, hostPath, title, listing, index);
    selectWorkingWindow(console);
    console.clearWindow();
    return why;
}

void runArchiveWindow(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                      const std::string& hostPath, std::string_view title, const platform::ArchiveListing& listing) {
    RowsWindow rows(static_cast<int>(listing.members.size()), kArchiveRows, 2);
    std::string status;
    for (;;) {
        // An empty archive still shows the bar, on its first row.
        drawMembersWindow(console, settings, title, listing, rows, kKeys, true);
        // The status row is the window's: what Enter said stands until the next key.
        drawStatusLine(console, settings, status);
        const bool statusShown = !status.empty();
        status.clear();
        const platform::KeyPress key = console.readKey();
        if (statusShown) drawStatusLine(console, settings, {});
        if (key.is(platform::key::Esc)) return;
        if (rows.move(key)) continue;
        if (key.isScan(platform::scan::F1)) {
            showHelpTopic(console, settings, helpFilePath, kHelpTopic);
            selectWorkingWindow(console);
            console.clearWindow();
        }
        if (key.is(platform::key::Enter) && rows.count() > 0)
            status = enterOnMember(console, settings, helpFilePath, hostPath, title, listing,
                                   static_cast<std::size_t>(rows.barPosition()));
    }
}

void showArchiveMembers(BrowserState& s) {
    const FileRecord& entry = s.barEntry();
    const fileops::AreaFileHead head =
        fileops::readAreaFileHead(s.settings, s.area.downloadPath, entry.name, fileops::kSignatureWindow);
    if (head.outcome != fileops::LaunchOutcome::Started) {
        s.tell(archiveShellAnswer(fileops::Launch{head.outcome, head.reason, 0, {}}, entry.name, {}));
        return;
    }
    if (!fileops::readableInProgram(head.leadingBytes)) {
        const ArchiverKeyword* kind = fileops::archiveKindOf(head.leadingBytes, kRowUnzip);
        s.tell(notListableAnswer(entry.name, kind != nullptr ? kind->type : std::string_view()));
        return;
    }
    const auto listing = platform::listArchive(head.hostPath);
    if (!listing) {
        s.tell(entry.name + " cannot be read as an archive: " + listing.reason());
        return;
    }
    s.console.clearWindow();
    runArchiveWindow(s.console, s.settings, s.env.helpFilePath, head.hostPath, entry.name, *listing);
    drawMainFrame(s.console, s.settings, true);
}

}  // namespace bw::ui
