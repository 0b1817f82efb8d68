/*
 * Runs the member list as a loop of its own: draw, wait for a key, then move the bar or open the
 * viewer, until Esc puts the main frame back. The listing is only read, and `rows` holds the bar's
 * place between turns.
 */
#include "ui/browser/member_window.h"

#include "platform/keys.h"
#include "ui/browser/archive_window.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"
#include "ui/viewer/member_viewer.h"

namespace bw::ui {
namespace {

constexpr std::string_view kKeys = " \x18\x19 PgUp PgDn Home End move   Enter views a member   Esc returns to the list";

}  // namespace

void runMemberWindow(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                     const std::string& hostPath, std::string_view archiveName,
                     const platform::ArchiveListing& listing) {
    RowsWindow rows(static_cast<int>(listing.members.size()), kArchiveRows, 2);
    console.clearWindow();
    std::string status;
    for (;;) {
        drawMembersWindow(console, settings, archiveName, listing, rows, kKeys, false);
        drawStatusLine(console, settings, status);
        const platform::KeyPress key = console.readKey();
        // A message from the viewer stays for one key press.
        status.clear();
        if (key.is(platform::key::Esc)) break;
        if (rows.move(key)) continue;
        // Without the count, Enter on an empty listing would pass on a position that has no
        // member.
        if (key.is(platform::key::Enter) && rows.count() > 0) {
            status = viewArchiveMember(console, settings, helpFilePath, hostPath, archiveName, listing,
                                       static_cast<std::size_t>(rows.barPosition()));
            // The viewer may have left another window selected; the next turn draws in this one.
            selectWorkingWindow(console);
        }
    }
    drawStatusLine(console, settings, {});
    drawMainFrame(console, settings, true);
}

}  // namespace bw::ui
