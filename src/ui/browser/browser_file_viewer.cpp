/*
 * Shows the file under the bar in the window that suits its contents: the member window for an
 * archive, the text viewer for the rest. The entry is checked first, then the file's leading bytes
 * are read, and the host path found with them serves both windows. Each step that fails tells its
 * reason and returns, so a window opens only on a file that could be listed or opened.
 */
#include "ui/browser/browser_file_viewer.h"

#include "fileops/archive_type.h"
#include "fileops/viewers.h"
#include "platform/archive_reader.h"
#include "platform/text_pages.h"
#include "ui/screen/main_frame.h"
#include "ui/browser/member_window.h"
#include "ui/viewer/text_viewer.h"

namespace bw::ui {
namespace {
constexpr int kBrowserHelpTopic = 20;
// Enough of a file to tell an archive by.
constexpr std::size_t kLeadingBytes = 16;
}  // namespace

void viewEntryFile(BrowserState& s) {
    const FileRecord& entry = s.barEntry();
    // Asked before the empty name, so that a comment without a name is not told to be a blank
    // entry.
    if (entry.comment()) {
        s.tell("A comment line names no file to view");
        return;
    }
    if (entry.name.empty()) {
        s.tell("A blank entry names no file to view");
        return;
    }
    if (entry.size <= 0) {
        s.tell(entry.name + " is off-line: there is no file of it to view");
        return;
    }
    const fileops::AreaFileHead head = fileops::readAreaFileHead(s.settings, s.area.downloadPath, entry.name, kLeadingBytes);
    if (head.outcome == fileops::LaunchOutcome::FileMissing) {
        s.tell(entry.name + " is not in the area's directory: nothing to view");
        return;
    }
    // A missing file has had its own answer above; the other failures are told with the reason the
    // read gave.
    if (head.outcome != fileops::LaunchOutcome::Started) {
        s.tell(entry.name + " cannot be read: " + head.reason);
        return;
    }
    // The bytes decide, not the extension. An archive that cannot be listed ends here with its
    // reason and is not shown as text.
    if (platform::looksLikeReadableArchive(head.leadingBytes)) {
        const auto listing = platform::listArchive(head.hostPath);
        if (!listing) {
            s.tell(entry.name + " cannot be read as an archive: " + listing.reason());
            return;
        }
        runMemberWindow(s.console, s.settings, s.env.helpFilePath, head.hostPath, entry.name, *listing);
        return;
    }
    platform::Result<platform::TextPages> pages = platform::TextPages::openFile(head.hostPath);
    if (!pages) {
        s.tell(entry.name + " cannot be read: " + pages.reason());
        return;
    }
    runTextViewer(s.console, s.settings, s.env.helpFilePath, kBrowserHelpTopic, entry.name, {}, *pages);
}

}  // namespace bw::ui
