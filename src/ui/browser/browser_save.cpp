#include "ui/browser/browser_save.h"

#include <chrono>

#include "ui/browser/browser_answers.h"

#include "filelist/list_writer.h"
#include "platform/directory_lock.h"
#include "platform/dos_path.h"
#include "ui/browser/browser_list_on_disk.h"
#include "ui/browser/browser_message.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {

// Another run holds the lock only while it reads and writes one list.
constexpr std::chrono::seconds kListLockPatience{10};

// The list's own name, as the area record gives its path.
std::string listFileName(const BrowserState& s) {
    return platform::upperAscii(platform::fileNamePart(listPathOf(s.area)));
}

// After the placeholder left a list that has other entries, the bar and the
// window stay on entries that exist.
void keepWindowOnList(BrowserState& s) {
    if (s.last < kBrowserRows) s.top = 0;
    if (s.top > 0 && s.top + kBrowserRows - 1 > s.last) s.top = s.last - (kBrowserRows - 1);
    if (s.top + s.row - 1 > s.last) s.row = s.last - s.top + 1;
}

}  // namespace

namespace {

bool saveTakingInLateLines(BrowserState& s, int attempt) {
    // A read that failed is told as such, whatever it had read by then.
    if (!s.listRead) {
        showBrowserMessage(s, {"FILES.BBS will not be saved: it exists but could not be read (" + s.listRead.reason() +
                                   "), and saving would write over it."});
        return false;
    }
    if (s.listIncomplete) {
        showBrowserMessage(s, {"FILES.BBS cannot be saved: it did not fit in memory when it was read (more than "
                               "2048 entries, or a description longer than 1535 characters).",
                               "Saving it would lose what did not fit; the file on disk stays as it was."});
        return false;
    }
    // Import adds to lists from the command line; it and this save take
    // turns on the list's directory, so neither writes over the other. A
    // second save, for lines appended during the first, holds it already.
    platform::DirectoryLock lock;
    if (const auto host = listHostOf(s); host && attempt == 0) {
        auto locked = platform::DirectoryLock::acquire(platform::directoryPart(*host), kListLockPatience);
        if (!locked) {
            showBrowserMessage(s, {"FILES.BBS was not saved: " + locked.reason() + "."});
            return false;
        }
        lock = std::move(*locked);
    }
    ListOnDisk expected;
    if (!reconcileWithDisk(s, expected)) return false;
    // The placeholder stands for an empty list; it never goes into one.
    const int placeholder = placeholderPosition(s);
    if (placeholder >= 0) {
        const int lastBefore = s.last;
        s.table.removeEntry(placeholder, lastBefore);
        s.last = lastBefore - 1;
    }
    const SaveResult result =
        saveFileList(s.settings.drives, s.area, s.table, s.last, s.settings.noDescription, &expected);
    const int saved = s.last + 1;
    if (placeholder >= 0) {
        if (s.last < 0) {
            putPlaceholder(s);
        } else {
            keepWindowOnList(s);
        }
    }
    if (!result && result.why().changedMeanwhile) {
        showBrowserMessage(s, {"FILES.BBS was changed by another program while it was being saved; nothing was "
                               "written. Save again to take the change into account."});
        return false;
    }
    if (!result) {
        showBrowserMessage(s, {"Unable to save FILES.BBS: " + result.reason()});
        return false;
    }
    s.listOnDisk = result->onDisk;
    if (result->changedDuringSave == DiskChange::Appended) {
        s.changed = 0;
        // Lines another program appended while the list was being put in
        // place went into the file that is now the backup: taken in and
        // saved once more, they are not lost with the next save.
        if (attempt < 3 && takeInAppendedLines(s, result->appendedDuringSave))
            return saveTakingInLateLines(s, attempt + 1);
        return false;
    }
    if (result->changedDuringSave == DiskChange::Rewritten) {
        showBrowserMessage(s, {"FILES.BBS was changed by another program while it was being saved.",
                               "The list is saved as it is shown here; the version that program left is now " +
                                   platform::fileNamePart(backupPathOf(s.area)) + "."});
    }
    if (!result->note.empty()) {
        showBrowserMessage(s, {"Unable to save FILES.BBS: " + result->note});
        // The list itself was written; only its backup or the sync failed.
        s.changed = 0;
        return false;
    }
    s.changed = 0;
    s.tell(listFileName(s) + " saved: " + countOf(saved, "entry", "entries"));
    return true;
}

}  // namespace

bool saveBrowserList(BrowserState& s) { return saveTakingInLateLines(s, 0); }

void saveList(BrowserState& s) {
    // Writing an unchanged list again would only rotate the backup: the one
    // good FILES.BAK could be replaced by a copy of the list itself.
    // A list that can never be saved says why, changed or not.
    if (!s.isChanged() && !s.listIncomplete && s.listRead) {
        s.tell(unchangedListAnswer(listFileName(s)));
        return;
    }
    saveBrowserList(s);
}

}  // namespace bw::ui
