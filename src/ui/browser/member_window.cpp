#include "ui/browser/member_window.h"

#include "platform/keys.h"
#include "ui/browser/archive_window.h"
#include "ui/popups/list_window.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"
#include "ui/viewer/member_viewer.h"

namespace bw::ui {
namespace {

constexpr int kWidth = 78;

void drawWindow(platform::Console& console, const Settings& settings, std::string_view archiveName,
                const platform::ArchiveListing& listing, const ListWindow& window) {
    console.setColors(settings.barColor);
    std::string heading = " " + std::string(archiveName) + ": " + countOf(window.count, "member", "members");
    if (listing.cut) heading += ", the first ones only";
    writeWindowRow(console, 1, heading);
    for (int row = 1; row <= kArchiveRows; ++row) {
        const int index = window.top + row - 1;
        console.setColors(row == window.row && window.count > 0 ? settings.barColor : settings.defaultColor);
        writeWindowRow(console, 1 + row,
                       index < window.count ? archiveMemberRow(listing.members[static_cast<std::size_t>(index)]) : "");
    }
    console.setColors(settings.barColor);
    writeWindowRow(console, 2 + kArchiveRows,
                   fitToWidth(" \x18\x19 PgUp PgDn Home End move   Enter views a member   Esc returns to the list",
                              kWidth));
    console.setColors(settings.defaultColor);
}

}  // namespace

void runMemberWindow(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                     const std::string& hostPath, std::string_view archiveName,
                     const platform::ArchiveListing& listing) {
    namespace scan = platform::scan;
    ListWindow window{static_cast<int>(listing.members.size()), kArchiveRows};
    console.clearWindow();
    std::string status;
    for (;;) {
        drawWindow(console, settings, archiveName, listing, window);
        drawStatusLine(console, settings, status);
        const platform::KeyPress key = console.readKey();
        status.clear();
        if (key.is(platform::key::Esc)) break;
        if (key.isScan(scan::Up)) window.up();
        if (key.isScan(scan::Down)) window.down();
        if (key.isScan(scan::PgUp)) window.pageUp();
        if (key.isScan(scan::PgDn)) window.pageDown();
        if (key.isScan(scan::Home)) window.home();
        if (key.isScan(scan::End)) window.end();
        if (key.is(platform::key::Enter) && window.count > 0) {
            status = viewArchiveMember(console, settings, helpFilePath, hostPath, archiveName, listing,
                                       static_cast<std::size_t>(window.barPosition()));
            selectWorkingWindow(console);
        }
    }
    drawStatusLine(console, settings, {});
    drawMainFrame(console, settings, true);
}

}  // namespace bw::ui
