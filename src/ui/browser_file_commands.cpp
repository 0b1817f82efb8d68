#include "ui/browser_file_commands.h"

#include "fileops/copy_move.h"
#include "ui/browser_delete.h"
#include "ui/browser_operator.h"
#include "ui/browser_view.h"
#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

using fileops::Destination;

// The selector has written SYSFILE.DAT's three lines: nothing may be drawn
// over them, so the browser leaves without a redraw and without asking.
bool endedByMissingAreaFile(BrowserState& s, const Destination& result) {
    if (!result.areaFileIsMissing()) return false;
    s.areaFileMissing = true;
    s.leave = true;
    return true;
}

std::string verbOf(fileops::Transfer operation) { return operation == fileops::Transfer::Move ? "Move" : "Copy"; }

// What the destination chooser is choosing for: "Copy FOO.ZIP to".
std::string singlePurpose(BrowserState& s, fileops::Transfer operation) {
    return verbOf(operation) + " " + s.barEntry().name + " to";
}

// "Move 12 tagged files to": the files a walk takes, tagged entries with a name.
std::string taggedPurpose(BrowserState& s, fileops::Transfer operation) {
    int count = 0;
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        if (entry.tagged() && !entry.name.empty()) ++count;
    }
    return verbOf(operation) + " " + std::to_string(count) + (count == 1 ? " tagged file to" : " tagged files to");
}

// A single file is the one under the bar, (top, row); a walk passes (position, 1).
Destination transfer(BrowserState& s, int first, int row, fileops::Transfer operation, int destination,
                     bool batchStep, const std::string& purpose) {
    fileops::TransferRequest request;
    request.operation = operation;
    request.currentArea = s.recordPosition;
    request.destination = destination;
    request.downloadPath = s.area.downloadPath;
    request.batchStep = batchStep;
    BrowserOperator theOperator(s, purpose);
    const Destination result =
        fileops::copyOrMoveFile(fileOperationsContext(s, theOperator), s.table, first, row, request);
    // The selector may have run; the list is drawn in the working window again.
    selectWorkingWindow(s.console);
    s.console.setColors(s.settings.defaultColor);
    return result;
}

// Walks the tagged files from the first position on; the destination chosen
// for the first one is passed on to every further one. Returns the last
// result: anything but an area when the walk was cut short (or nothing was tagged).
Destination transferTagged(BrowserState& s, fileops::Transfer operation) {
    Destination destination = Destination::none();
    const std::string purpose = taggedPurpose(s, operation);
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.tagged() || entry.name.empty()) continue;
        destination = transfer(s, position, 1, operation, destination.recordPosition, true, purpose);
        if (!destination.isArea()) break;
        if (operation == fileops::Transfer::Copy) untag(entry);
    }
    return destination;
}

}  // namespace

fileops::Context fileOperationsContext(BrowserState& s, fileops::Operator& theOperator) {
    return fileops::makeContext(s.settings, s.env.commands, theOperator);
}

void hideCursor(BrowserState& s) { s.console.setCursorShape(platform::CursorShape::None); }

void copyEntry(BrowserState& s) {
    if (s.barEntry().name.empty()) return;
    endedByMissingAreaFile(
        s, transfer(s, s.top, s.row, fileops::Transfer::Copy, 0, false, singlePurpose(s, fileops::Transfer::Copy)));
}

void moveEntry(BrowserState& s) {
    if (s.barEntry().name.empty()) return;
    const Destination destination =
        transfer(s, s.top, s.row, fileops::Transfer::Move, 0, false, singlePurpose(s, fileops::Transfer::Move));
    if (endedByMissingAreaFile(s, destination) || !destination.isArea()) return;
    deleteEntry(s, Confirm::Given);
}

void copyTagged(BrowserState& s) { endedByMissingAreaFile(s, transferTagged(s, fileops::Transfer::Copy)); }

void moveTagged(BrowserState& s) {
    const Destination destination = transferTagged(s, fileops::Transfer::Move);
    if (endedByMissingAreaFile(s, destination) || !destination.isArea()) return;
    // Delete tagged removes every tagged entry; a tagged comment or blank
    // entry was never copied, so the move must not take it out of the list.
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (entry.tagged() && entry.name.empty()) untag(entry);
    }
    deleteTagged(s, Confirm::Given);
}

}  // namespace bw::ui
