#include "ui/browser_save.h"

#include "filelist/list_writer.h"
#include "ui/browser_message.h"

namespace bw::ui {

bool saveBrowserList(BrowserState& s) {
    if (s.listIncomplete) {
        showBrowserMessage(s, {"FILES.BBS cannot be saved: it did not fit in memory when it was read (more than "
                               "2048 entries, or a description longer than 1535 characters).",
                               "Saving it would lose what did not fit; the file on disk stays as it was."});
        return false;
    }
    const SaveResult result = saveFileList(s.settings.drives, s.area, s.table, s.last, s.settings.noDescription);
    if (!result.ok) {
        showBrowserMessage(s, {"Unable to save FILES.BBS: " + result.error});
        // The list itself was written; only its backup or the sync failed.
        if (result.written) s.changed = 0;
        return false;
    }
    s.changed = 0;
    return true;
}

void saveList(BrowserState& s) { saveBrowserList(s); }

}  // namespace bw::ui
