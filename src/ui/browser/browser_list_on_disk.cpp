/*
 * Guards a save of the area's list against changes made to the file since it was read.
 * reconcileWithDisk compares the file with the record in listOnDisk, which learnListContent
 * completes after a load, and then takes in appended lines, asks about a rewrite, or refuses. It
 * must run before the save writes, because it may add entries to the table and it fills in the
 * version that the save may replace.
 */
#include "ui/browser/browser_list_on_disk.h"

#include <optional>
#include <string>

#include "filelist/list_loader.h"
#include "platform/dos_path.h"
#include "ui/screen/popup.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/browser_view.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

bool askOverwrite(BrowserState& s) {
    redrawBrowser(s);
    drawPopup(s.console, 10, 9,
                        {boxTop(56), "\xBA FILES.BBS was changed on disk since it was read.       \xBA",
                         "\xBA Save over it? The version on disk becomes the backup.  \xBA",
                         "\xBA [y/N]                                                  \xBA", boxBottom(56)},
                        s.settings.popupColor);
    // No is the default, so the other program's version is replaced only on a deliberate yes.
    const bool yes = askYesNo(s.console, YesNoDefault::No);
    s.console.setColors(s.settings.defaultColor);
    return yes;
}

}  // namespace

std::optional<std::string> listHostOf(const BrowserState& s) {
    return platform::hostPath(s.settings.drives, listPathOf(s.area));
}

std::string listWhereLine(const BrowserState& s) {
    const std::string dos = listPathOf(s.area);
    const std::optional<std::string> host = listHostOf(s);
    return "The list: " + (host ? platform::withHostPath(dos, *host) : dos + ", on a drive without a Drive line") + ".";
}

bool takeInAppendedLines(BrowserState& s, const std::string& appended) {
    // Appended text may continue the last entry's description instead of starting a new entry, so
    // that description is kept for putting back if the lines do not fit.
    const std::string lastDescription = s.table[s.last].description;
    const auto directory = platform::hostPath(s.settings.drives, s.area.downloadPath);
    const LoadResult added = parseAppendedLines(appended, s.settings.noDescription, s.table, s.last,
                                                directory && !directory->empty() ? *directory : ".");
    if (added.cut) {
        // With the description restored and s.last not yet moved, the list is what it was before
        // the attempt.
        s.table[s.last].description = lastDescription;
        showBrowserMessage(s, {"FILES.BBS has grown on disk since it was read, and what was added does not fit "
                               "in memory beside the list; the list is not saved over it, so the file stays as it is."});
        return false;
    }
    // Counted before s.last moves. With s.last at 9 and a new count of 13, this gives 3 entries,
    // and the popup names them from 1 as entries 11 to 13.
    const int entries = added.count - 1 - s.last;
    const int firstNew = s.last + 2;
    s.last = added.count - 1;
    s.markChanged();
    std::string where = entries == 1 ? "entry " + std::to_string(firstNew)
                                     : "entries " + std::to_string(firstNew) + " to " + std::to_string(added.count);
    // No new entry means the lines only continued the last one; with s.last at 9, firstNew is 11
    // and the popup names entry 10.
    if (entries == 0) where = "the description of entry " + std::to_string(firstNew - 1);
    showBrowserMessage(s, {"Another program added lines to FILES.BBS since it was read.",
                           "They are now in the list (" + where + ") and are saved with it."});
    return true;
}

void learnListContent(BrowserState& s) {
    // Without a host path the record stays as it was.
    if (const auto host = listHostOf(s)) learnListContent(*host, s.listOnDisk);
}

bool reconcileWithDisk(BrowserState& s, ListOnDisk& expected) {
    if (!listHostOf(s)) return true;  // the save itself tells why it cannot write there
    // A directory on the way that cannot be read says so: the list would
    // only seem to be gone, and the save would take it for changed.
    const auto host = platform::resolveHostPath(s.settings.drives, listPathOf(s.area));
    if (!host) {
        showBrowserMessage(s, {"FILES.BBS cannot be read now (" + host.reason() +
                               "), so it is not known what saving would write over; it was not saved."});
        return false;
    }
    const DiskCheck check = checkListOnDisk(*host, s.listOnDisk);
    switch (check.change) {
        case DiskChange::Unreadable:
            showBrowserMessage(s, {"FILES.BBS cannot be read now (" + check.reason +
                                   "), so it is not known what saving would write over; it was not saved.",
                                   listWhereLine(s)});
            return false;
        case DiskChange::Appended:
            if (!takeInAppendedLines(s, check.appended)) return false;
            break;
        case DiskChange::Rewritten:
            // A list that has vanished from the disk holds nothing to write over, so the save goes
            // on without a question.
            if (check.existsNow && !askOverwrite(s)) return false;
            break;
        case DiskChange::Unchanged:
            break;
    }
    // With its content: what another program appends while the save runs
    // is told from a rewrite.
    expected = check.existsNow ? check.now : ListOnDisk{};
    // These two are set after the assignment above, which replaces the whole record and would wipe
    // them out.
    expected.existed = check.existsNow;
    expected.identity = check.current;
    return true;
}

}  // namespace bw::ui
