#include "ui/browser/browser_file_commands.h"

#include "fileops/copy_move.h"
#include "platform/interruption.h"
#include "ui/browser/browser_answers.h"
#include "ui/browser/browser_delete.h"
#include "ui/browser/browser_operator.h"
#include "ui/browser/browser_view.h"
#include "ui/browser/cd_rom_rule.h"
#include "ui/browser/launch_answer.h"
#include "ui/screen/screen_layout.h"
#include "ui/browser/transfer_summary.h"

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

// Over the chooser of a move that a CD-ROM area turns into a copy.
std::string keepsItsFiles() { return std::string(" (") + kCdRomKeepsItsFiles + ")"; }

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

bool anyTaggedFile(const BrowserState& s) {
    for (int position = 0; position <= s.last; ++position)
        if (s.table[position].tagged() && !s.table[position].name.empty()) return true;
    return false;
}

struct Step {
    Destination result;
    BrowserOperator::Notes notes;
};

// The entry at `position`: the one under the bar, or one of a walk's.
Step transfer(BrowserState& s, int position, fileops::Transfer operation, int destination, bool batchStep,
              const std::string& purpose) {
    fileops::TransferRequest request;
    request.operation = operation;
    request.currentArea = s.recordPosition;
    request.destination = destination;
    request.downloadPath = s.area.downloadPath;
    request.batchStep = batchStep;
    BrowserOperator theOperator(s, purpose);
    const Destination result =
        fileops::copyOrMoveFile(fileOperationsContext(s, theOperator), s.table, position, request);
    // The selector may have run; the list is drawn in the working window again.
    selectWorkingWindow(s.console);
    s.console.setColors(s.settings.defaultColor);
    return {result, theOperator.notes()};
}

// Counts one file's outcome. A batch step goes on after a refusal and a
// single file stops, so the notes, not the result, tell which it was.
void count(TransferTally& tally, const Step& step) {
    if (step.notes.refusedByCdRom) {
        ++tally.refusedByCdRom;
    } else if (step.notes.declined) {
        ++tally.declined;
    } else if (step.notes.failed) {
        ++tally.failed;
    } else if (step.result.isArea()) {
        ++tally.copied;
    }
}

// The destination's number as the selector showed it.
int areaNumberOf(BrowserState& s, const Destination& destination) {
    const BbsLocation where{s.settings.drives, s.settings.bbsDirectory};
    return readAreaRecord(where, destination.recordPosition).number;
}

// The file under the bar, for C and M (and M on a CD-ROM area, run as C).
// Returns the result with the tally of what happened, for the command to
// finish and tell.
Destination transferBarEntry(BrowserState& s, fileops::Transfer operation, const std::string& purpose,
                             TransferTally& tally) {
    tally.operation = operation;
    tally.singleName = s.barEntry().name;
    const Step step = transfer(s, s.barPosition(), operation, 0, false, purpose);
    count(tally, step);
    // A refused single file returns no area; the chooser saw which it was.
    if (step.notes.chosen.isArea()) tally.destinationNumber = areaNumberOf(s, step.notes.chosen);
    return step.result;
}

// Walks the tagged files from the first position on; the destination chosen
// for the first one is passed on to every further one. Returns the last
// result: anything but an area when the walk was cut short (or nothing was tagged).
Destination transferTagged(BrowserState& s, fileops::Transfer operation, const std::string& purpose,
                           TransferTally& tally) {
    tally.operation = operation;
    Destination destination = Destination::none();
    for (int position = 0; position <= s.last; ++position) {
        platform::answerNotedSignal();  // a walk ends between its files
        FileRecord& entry = s.table[position];
        if (!entry.tagged() || entry.name.empty()) continue;
        const Step step = transfer(s, position, operation, destination.recordPosition, true, purpose);
        destination = step.result;
        if (!destination.isArea()) break;
        count(tally, step);
        if (operation == fileops::Transfer::Copy) untag(entry);
    }
    if (destination.isArea()) tally.destinationNumber = areaNumberOf(s, destination);
    return destination;
}

// Only a command that reached a file has anything to tell: Esc in the
// chooser and the current area chosen end it before any.
void tellTransfer(BrowserState& s, const TransferTally& tally) {
    if (tally.copied + tally.declined + tally.failed + tally.refusedByCdRom == 0) return;
    s.tell(transferSummary(tally));
}

// A copy (or a move that a CD-ROM area made one) has nothing left to do
// but tell, unless SYSFILE.DAT went missing under the chooser.
void finishCopy(BrowserState& s, const Destination& destination, const TransferTally& tally) {
    if (!endedByMissingAreaFile(s, destination)) tellTransfer(s, tally);
}

}  // namespace

fileops::Context fileOperationsContext(BrowserState& s, fileops::Operator& theOperator) {
    return fileops::makeContext(s.settings, s.env.commands, theOperator);
}

void hideCursor(BrowserState& s) { s.console.setCursorShape(platform::CursorShape::None); }

void copyEntry(BrowserState& s) {
    if (s.barEntry().name.empty()) {
        s.tell(noFileAnswer(s.barEntry(), "copy"));
        return;
    }
    TransferTally tally;
    const Destination destination =
        transferBarEntry(s, fileops::Transfer::Copy, singlePurpose(s, fileops::Transfer::Copy), tally);
    finishCopy(s, destination, tally);
}

void moveEntry(BrowserState& s) {
    if (s.barEntry().name.empty()) {
        s.tell(noFileAnswer(s.barEntry(), "move"));
        return;
    }
    TransferTally tally;
    if (!areaAllows(s.area, AreaChange::MoveFilesAway)) {
        // Nothing on a CD-ROM is deleted: the move is a copy, and says so.
        tally.fromCdRom = true;
        const Destination destination = transferBarEntry(
            s, fileops::Transfer::Copy, singlePurpose(s, fileops::Transfer::Copy) + keepsItsFiles(), tally);
        finishCopy(s, destination, tally);
        return;
    }
    const Destination destination =
        transferBarEntry(s, fileops::Transfer::Move, singlePurpose(s, fileops::Transfer::Move), tally);
    if (endedByMissingAreaFile(s, destination)) return;
    if (destination.isArea() && !deleteEntry(s, Confirm::Given)) tally.notDeleted = 1;
    tellTransfer(s, tally);
}

void copyTagged(BrowserState& s) {
    if (!anyTaggedFile(s)) {
        s.tell(nothingTaggedAnswer("copy"));
        return;
    }
    TransferTally tally;
    const Destination destination =
        transferTagged(s, fileops::Transfer::Copy, taggedPurpose(s, fileops::Transfer::Copy), tally);
    finishCopy(s, destination, tally);
}

void moveTagged(BrowserState& s) {
    if (!anyTaggedFile(s)) {
        s.tell(nothingTaggedAnswer("move"));
        return;
    }
    TransferTally tally;
    if (!areaAllows(s.area, AreaChange::MoveFilesAway)) {
        // As Alt-C: each file copied is untagged, and nothing is deleted.
        tally.fromCdRom = true;
        const Destination destination = transferTagged(
            s, fileops::Transfer::Copy, taggedPurpose(s, fileops::Transfer::Copy) + keepsItsFiles(), tally);
        finishCopy(s, destination, tally);
        return;
    }
    const Destination destination =
        transferTagged(s, fileops::Transfer::Move, taggedPurpose(s, fileops::Transfer::Move), tally);
    if (endedByMissingAreaFile(s, destination)) return;
    if (destination.isArea()) {
        // Delete tagged removes every tagged entry; a tagged comment or blank
        // entry was never copied, so the move must not take it out of the list.
        for (int position = 0; position <= s.last; ++position) {
            FileRecord& entry = s.table[position];
            if (entry.tagged() && entry.name.empty()) untag(entry);
        }
        tally.notDeleted = deleteTagged(s, Confirm::Given);
    }
    tellTransfer(s, tally);
}

}  // namespace bw::ui
