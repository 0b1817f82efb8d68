#pragma once
// A of the browser when no ArchiveShell is configured: the archive's
// members (name, size, date) in a scrolling window of the program's own,
// read by the program itself; Esc returns to the list.
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive_reader.h"
#include "ui/browser/browser_state.h"
#include "ui/popups/rows_window.h"

namespace bw::ui {

// Rows of the member list between the title row and the key row.
constexpr int kArchiveRows = 19;

// One member as its row shows it: 78 columns, the name cut with the more
// mark when it does not fit.
std::string archiveMemberRow(const platform::ArchiveMember& member);

// The members under a heading that names `title` and the count, and a row
// of `keys` under them: the window A and F3 share.
void drawMembersWindow(platform::Console& console, const Settings& settings, std::string_view title,
                       const platform::ArchiveListing& listing, const RowsWindow& rows, std::string_view keys,
                       bool barOnEmptyList);

// Enter on member `index`: its text in the viewer, then the window again;
// returns why it could not be shown, for the status row (empty when it was).
std::string enterOnMember(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                          const std::string& hostPath, std::string_view title,
                          const platform::ArchiveListing& listing, std::size_t index);

// The window over the members until Esc: Up, Down, PgUp, PgDn, Home and End
// move the bar, F1 shows the window's help, Enter acts on the member under
// the bar. `title` names the archive in the first row.
void runArchiveWindow(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                      const std::string& hostPath, std::string_view title, const platform::ArchiveListing& listing);

// The file under the bar: its members in the window when the program reads
// its kind. Otherwise the status row says why not: the file is missing or
// unreadable, of a kind the program does not read, or a damaged archive.
void showArchiveMembers(BrowserState& state);

}  // namespace bw::ui
