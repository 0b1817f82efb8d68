#include "ui/browser_file_commands.h"

#include "fileops/copy_move.h"
#include "ui/area_selector.h"
#include "ui/browser_delete.h"
#include "ui/browser_view.h"
#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

// The destination question of copy and move: the area selector in its
// destination mode. A missing SYSFILE.DAT is the program's fatal end, which
// the browser carries out once the copy has given up.
fileops::DestinationChooser destinationChooser(BrowserState& s) {
    return [&s](int startPosition) {
        Session session{s.env, s.console};
        const int chosen = selectArea(session, startPosition, SelectorMode::Destination);
        if (chosen == kAreaFileMissing) {
            s.areaFileMissing = true;
            return 0;
        }
        return chosen;
    };
}

// The selector has written SYSFILE.DAT's three lines: nothing may be drawn
// over them, so the browser leaves without a redraw and without asking.
bool endedByMissingAreaFile(BrowserState& s) {
    if (!s.areaFileMissing) return false;
    s.leave = true;
    return true;
}

// A single file is the one under the bar, (top, row); a walk passes (position, 1).
int transfer(BrowserState& s, int first, int row, fileops::Transfer operation, int destination, bool batchStep) {
    fileops::TransferRequest request;
    request.operation = operation;
    request.currentArea = s.recordPosition;
    request.destination = destination;
    request.downloadPath = s.area.downloadPath;
    request.batchStep = batchStep;
    const fileops::Context context = fileOperationsContext(s);
    const int result = fileops::copyOrMoveFile(context, s.table, first, row, request, destinationChooser(s));
    // The selector may have run; the list is drawn in the working window again.
    selectWorkingWindow(s.console);
    s.console.setColors(s.settings.defaultColor);
    return result;
}

// Walks the tagged files from the first position on; the destination chosen
// for the first one is passed on to every further one. Returns the last
// result: 0 when the walk was cut short (or nothing was tagged).
int transferTagged(BrowserState& s, fileops::Transfer operation) {
    int destination = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.tagged() || entry.name.empty()) continue;
        destination = transfer(s, position, 1, operation, destination, true);
        if (destination == 0) break;
        if (operation == fileops::Transfer::Copy) entry.flags &= ~kFlagTagged;
    }
    return destination;
}

}  // namespace

fileops::Context fileOperationsContext(BrowserState& s) {
    fileops::Context context = fileops::makeContext(s.settings, s.console, s.env.commands);
    // A failure is told over the list, not over the selector or a box left from before.
    context.repaint = [&s] { redrawBrowser(s); };
    return context;
}

void copyEntry(BrowserState& s, KeyPress) {
    if (s.barEntry().name.empty()) return;
    transfer(s, s.top, s.row, fileops::Transfer::Copy, 0, false);
    endedByMissingAreaFile(s);
}

void moveEntry(BrowserState& s, KeyPress key) {
    if (s.barEntry().name.empty()) return;
    const int destination = transfer(s, s.top, s.row, fileops::Transfer::Move, 0, false);
    if (endedByMissingAreaFile(s) || destination == 0) return;
    s.confirmed = 1;
    deleteEntry(s, key);
}

void copyTagged(BrowserState& s, KeyPress) {
    transferTagged(s, fileops::Transfer::Copy);
    endedByMissingAreaFile(s);
}

void moveTagged(BrowserState& s, KeyPress key) {
    const int destination = transferTagged(s, fileops::Transfer::Move);
    if (endedByMissingAreaFile(s) || destination == 0) return;
    // Delete tagged removes every tagged entry; a tagged comment or blank
    // entry was never copied, so the move must not take it out of the list.
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (entry.tagged() && entry.name.empty()) entry.flags &= ~kFlagTagged;
    }
    s.confirmed = 1;
    deleteTagged(s, key);
}

}  // namespace bw::ui
