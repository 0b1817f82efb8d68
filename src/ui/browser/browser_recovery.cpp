#include "ui/browser/browser_recovery.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "filelist/list_recovery.h"
#include "platform/dos_path.h"
#include "platform/state_directory.h"
#include "platform/keys.h"
#include "ui/browser/browser_answers.h"
#include "ui/browser/browser_leave.h"
#include "ui/browser/browser_list_on_disk.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/browser_view.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

enum class RestoreAnswer { Restore, Discard, Keep };

// Y or Enter restores and N discards; Esc, or any other key, keeps the
// edits for the next visit, so that nothing but an explicit N loses them.
RestoreAnswer askToRestore(BrowserState& s, const std::string& fileName) {
    const std::vector<std::string> lines =
        boxLines({"Edits that were not saved when a run ended are kept in " + fileName + ".",
                  "Restore them into the list? [Y/n]"});
    const int width = static_cast<int>(lines.front().size());
    drawPopup(s.console, std::max(1, (kWorkRight - kWorkLeft + 1 - width) / 2 + 1), 9, lines,
                        s.settings.popupColor);
    const platform::KeyPress answer = s.console.readKey().upperCase();
    s.console.setColors(s.settings.defaultColor);
    if (answer.is('Y') || answer.is(platform::key::Enter)) return RestoreAnswer::Restore;
    if (answer.is('N')) return RestoreAnswer::Discard;
    return RestoreAnswer::Keep;
}

// The kept edits were made to `base`; what became of the list on disk since
// the run ended is taken in or told, as a save would find it.
void reconcileKeptEdits(BrowserState& s, const ListOnDisk& base) {
    const auto host = listHostOf(s);
    if (!host) return;
    const DiskCheck check = checkListOnDisk(*host, base);
    switch (check.change) {
        case DiskChange::Unchanged:
            // s.listOnDisk, the version just loaded, is what the edits were made to.
            return;
        case DiskChange::Appended:
            // s.listOnDisk already holds what was added: once taken in, the
            // table is the edits made to that version.
            if (!takeInAppendedLines(s, check.appended)) s.listOnDisk = base;
            return;
        case DiskChange::Rewritten:
            s.listOnDisk = base;
            showBrowserMessage(s, {base.existed && !base.contentKnown
                                       ? "It cannot be told whether FILES.BBS was changed after these edits were kept."
                                       : "FILES.BBS was changed on disk after these edits were kept.",
                                   "Saving asks before it writes over the version on disk."});
            return;
        case DiskChange::Unreadable:
            // Opening the area has told it; the save will refuse while it lasts.
            s.listOnDisk = base;
            return;
    }
}

// False when the kept list could not be read: it is left where it is.
bool restore(BrowserState& s, const std::string& fileName) {
    const KeptEdits kept = loadRecoveryFile(s.settings.drives, s.area, s.settings.noDescription, s.table);
    if (!kept.load.opened) {
        showBrowserMessage(s, {"Cannot read " + fileName + ": it is left as it is.", "The list is shown as saved."});
        return false;
    }
    s.top = 0;
    s.row = 1;
    s.last = kept.load.count - 1;
    s.listIncomplete = kept.load.cut;
    if (kept.load.count == 0) putPlaceholder(s);
    s.markChanged();
    reconcileKeptEdits(s, kept.base);
    return true;
}

// Only the placeholder, in an area that had no entries: what the next
// visit shows anyway, so there is nothing to keep.
bool onlyTheUntouchedPlaceholder(const BrowserState& s) {
    const FileRecord& first = s.table[0];
    return s.openedEmpty && s.last == 0 && !first.comment() && first.name == "DUMMY.TXT" &&
           first.description == s.settings.noDescription;
}

void keepUnsavedEdits(BrowserState& s, Session& session) {
    if (!s.isChanged() || onlyTheUntouchedPlaceholder(s)) return;
    const std::string area = "area " + std::to_string(s.area.number);
    const auto place = keptEditsPathOf(s.settings.drives, s.area);
    if (!place) {
        session.closingNote = "Unsaved edits of " + area + " could not be kept: " + place.reason() + ".\n";
        return;
    }
    const std::string& where = *place;
    // Edits kept by another run for this list, not yet offered, are not
    // this run's to replace.
    if (recoveryFileExists(s.settings.drives, s.area)) {
        session.closingNote = "Unsaved edits of " + area + " could not be kept: " + where +
                              " exists already and is left as it is.\n";
        return;
    }
    if (s.listIncomplete) {
        // Such a table can never be saved; kept, it would be the same cut list.
        session.closingNote = "Unsaved edits of " + area + " are lost: its list was too long to be saved.\n";
        return;
    }
    // The edits are relative to the list as last read or saved.
    learnListContent(s);
    const auto written =
        writeRecoveryFile(s.settings.drives, s.area, s.table, s.last, s.settings.noDescription, s.listOnDisk);
    if (written) {
        session.closingNote = "Unsaved edits of " + area + " kept in " + where +
                              ".\nThe next visit of the area offers them back.\n";
        if (!written->note.empty()) session.closingNote += "Its directory could not be synced: " + written->note + ".\n";
    } else {
        session.closingNote = "Unsaved edits of " + area + " could not be kept: " + written.reason() + ".\n";
    }
}

}  // namespace

void offerRecovery(BrowserState& s) {
    // Only the operator's state directory holds kept edits; a file there
    // without the mark is left as it is.
    if (!keptEditsExist(s.settings.drives, s.area)) return;
    const std::string fileName = platform::shownStateDirectory();
    redrawBrowser(s);
    const RestoreAnswer answer = askToRestore(s, fileName);
    if (answer == RestoreAnswer::Keep) {
        s.tell(keptEditsStayAnswer());
        return;
    }
    if (answer == RestoreAnswer::Restore && !restore(s, fileName)) return;
    if (const auto removed = removeRecoveryFile(s.settings.drives, s.area); !removed) {
        const std::string& reason = removed.reason();
        showBrowserMessage(s, {"Cannot remove " + fileName + (reason.empty() ? "." : ": " + reason + "."),
                               "The next visit will offer it again."});
    } else {
        s.tell(answer == RestoreAnswer::Restore ? keptEditsRestoredAnswer() : keptEditsDiscardedAnswer());
    }
}

void answerAllocationFailure(BrowserState& s, Session& session) {
    // What failed was one large request; keeping the table needs little.
    try {
        keepUnsavedEdits(s, session);
    } catch (const std::bad_alloc&) {
        session.closingNote = "Unsaved edits of area " + std::to_string(s.area.number) + " could not be kept.\n";
    }
    session.closingNote = "Brindlewicket ran out of memory and ends.\n" + session.closingNote;
}

void answerInterruption(BrowserState& s, Session& session, const platform::Interruption& interruption) {
    if (interruption.byOperator()) {
        try {
            leaveArea(s);
        } catch (const platform::Interruption&) {
            keepUnsavedEdits(s, session);
            throw;
        }
        if (!s.leave) return;
        throw interruption;
    }
    keepUnsavedEdits(s, session);
    throw interruption;
}

}  // namespace bw::ui
