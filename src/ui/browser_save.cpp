/*
 * Writes the list back to FILES.BBS only when that cannot lose entries or another program's
 * changes. The order matters: first the refusals that depend on how the list was read, then the
 * comparison with the disk, then the write against the version that comparison accepted.
 */
#include "ui/browser_save.h"

#include "filelist/list_writer.h"
#include "ui/browser_list_on_disk.h"
#include "ui/browser_message.h"

namespace bw::ui {

bool saveBrowserList(BrowserState& s) {
    if (s.listIncomplete) {
        showBrowserMessage(s, {"FILES.BBS cannot be saved: it did not fit in memory when it was read (more than "
                               "2048 entries, or a description longer than 1535 characters).",
                               "Saving it would lose what did not fit; the file on disk stays as it was."});
        return false;
    }
    if (!s.listUnreadable.empty()) {
        showBrowserMessage(s, {"FILES.BBS will not be saved: it exists but could not be read (" + s.listUnreadable +
                                   "), and saving would write over it."});
        return false;
    }
    ListOnDisk expected;
    if (!reconcileWithDisk(s, expected)) return false;
    // Runs after the comparison, which may have appended entries and so raised last.
    const SaveResult result =
        saveFileList(s.settings.drives, s.area, s.table, s.last, s.settings.noDescription, &expected);
    if (result.changedOnDisk) {
        showBrowserMessage(s, {"FILES.BBS was changed by another program while it was being saved; nothing was "
                               "written. Save again to take the change into account."});
        return false;
    }
    // Recorded even when a later step failed; otherwise the next save would take our own write for
    // a foreign change.
    if (result.written) s.listOnDisk = result.onDisk;
    if (!result.ok) {
        showBrowserMessage(s, {"Unable to save FILES.BBS: " + result.error});
        // The list itself was written; only its backup or the sync failed.
        if (result.written) s.changed = 0;
        return false;
    }
    s.changed = 0;
    return true;
}

// Drops the result, since a key command returns nothing.
void saveList(BrowserState& s) { saveBrowserList(s); }

}  // namespace bw::ui
