#include <optional>
#include <string>

#include "fileops/file_id_import.h"
#include "fileops/picture_probe.h"
#include "fileops/viewers.h"
#include "platform/interruption.h"
#include "ui/browser/archive_window.h"
#include "ui/browser/browser_answers.h"
#include "ui/browser/browser_file_commands.h"
#include "ui/browser/browser_operator.h"
#include "ui/browser/launch_answer.h"
#include "ui/screen/main_frame.h"

namespace bw::ui {

namespace {

// An entry that names a file with contents on disk; off-line entries,
// comments and blank entries have none to look into.
bool hasFileOnDisk(const FileRecord& entry) { return !entry.name.empty() && entry.size > 0; }

// Tells why `verb` has nothing to work on when the entry under the bar has no
// file on disk; true when it told so.
bool toldNoFileOnDisk(BrowserState& s, std::string_view verb) {
    if (hasFileOnDisk(s.barEntry())) return false;
    s.tell(noFileAnswer(s.barEntry(), verb));
    return true;
}

// Stores a description an operation returned when it differs; true when it did.
bool storeIfDifferent(BrowserState& s, FileRecord& entry, std::string description) {
    if (description == entry.description) return false;
    entry.description = std::move(description);
    s.markChanged();
    return true;
}

// An external program may have written anywhere on the screen.
void redrawFrame(BrowserState& s) { drawMainFrame(s.console, s.settings, true); }

void backToList(BrowserState& s) { s.console.setColors(s.settings.defaultColor); }

// A program of the settings started on the entry under the bar; it may have
// written anywhere on the screen, which is drawn again behind it.
using ProgramStart = fileops::Launch (*)(const fileops::Context&, const FileTable&, int, std::string_view);
fileops::Launch startOnBarEntry(BrowserState& s, ProgramStart start) {
    BrowserOperator theOperator(s);
    const fileops::Launch launch =
        start(fileOperationsContext(s, theOperator), s.table, s.barPosition(), s.area.downloadPath);
    hideCursor(s);
    redrawFrame(s);
    return launch;
}

// `each` on every tagged entry that `takes` lets through, in list order; a
// noted signal is answered before each entry, so a walk ends between its
// files. Returns how many entries `each` was given.
template <typename Takes, typename Each>
int walkTagged(BrowserState& s, Takes takes, Each each) {
    int tried = 0;
    for (int position = 0; position <= s.last; ++position) {
        platform::answerNotedSignal();
        FileRecord& entry = s.table[position];
        if (!entry.tagged() || !takes(entry)) continue;
        ++tried;
        each(position, entry);
    }
    return tried;
}

}  // namespace

void importEntryFileId(BrowserState& s) {
    FileRecord& entry = s.barEntry();
    if (toldNoFileOnDisk(s, "take a FILE_ID.DIZ from")) return;
    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    fileops::FileIdImport import =
        fileops::importFileIdDizTold(context, s.table, s.barPosition(), s.area.downloadPath);
    const bool changed = storeIfDifferent(s, entry, std::move(import.description));
    // A failure the import noted says more than that nothing was found.
    if (!theOperator.notes().failed) s.tell(fileIdAnswer(entry.name, import, changed));
    hideCursor(s);
    redrawFrame(s);
}

void importTaggedFileIds(BrowserState& s) {
    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    int taken = 0;
    const int tried = walkTagged(s, hasFileOnDisk, [&](int position, FileRecord& entry) {
        fileops::FileIdImport import =
            fileops::importFileIdDizTold(context, s.table, position, s.area.downloadPath);
        hideCursor(s);
        // One whose description is its FILE_ID.DIZ already has it taken too.
        if (import.outcome == fileops::FileIdOutcome::Found) ++taken;
        if (storeIfDifferent(s, entry, std::move(import.description))) untag(entry);
    });
    if (s.isChanged()) redrawFrame(s);
    if (!theOperator.notes().failed) s.tell(fileIdTaggedAnswer(taken, tried));
    backToList(s);
}

// "640x480" for a JFIF picture with a baseline frame; empty otherwise.
std::string sizeTextOf(const std::optional<std::string>& host) {
    if (!host) return {};
    const std::optional<fileops::PictureSize> size = fileops::readBaselineSize(*host);
    if (!size) return {};
    return std::to_string(size->width) + "x" + std::to_string(size->height);
}

void readEntryPictureSize(BrowserState& s) {
    FileRecord& entry = s.barEntry();
    if (entry.size <= 0) {
        s.tell(noFileAnswer(entry, "size"));
        return;
    }
    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    const bool changed =
        storeIfDifferent(s, entry, fileops::readPictureSize(context, s.table, s.barPosition(), s.area.downloadPath));
    const auto host = fileops::locateAreaFile(s.settings, s.area.downloadPath, entry.name);
    const bool jfif = host && fileops::isJfifPicture(*host);
    s.tell(pictureSizeAnswer(entry.name, jfif ? sizeTextOf(host) : std::string(), jfif, changed));
    backToList(s);
}

void readTaggedPictureSizes(BrowserState& s) {
    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    int sized = 0;
    const auto everyTagged = [](const FileRecord&) { return true; };
    const int tried = walkTagged(s, everyTagged, [&](int position, FileRecord& entry) {
        if (storeIfDifferent(s, entry, fileops::readPictureSize(context, s.table, position, s.area.downloadPath))) {
            untag(entry);
            ++sized;
        }
    });
    s.tell(tried == 0 ? nothingTaggedAnswer("size") : pictureSizeTaggedAnswer(sized, tried));
    backToList(s);
}

void viewEntryPicture(BrowserState& s) {
    const FileRecord& entry = s.barEntry();
    if (toldNoFileOnDisk(s, "view")) return;
    if (s.settings.jpgView.empty()) {
        s.tell(pictureAnswer(fileops::Launch{fileops::LaunchOutcome::NotConfigured, {}, 0, {}}, entry.name, s.settings.jpgView));
        return;
    }
    s.tell(pictureAnswer(startOnBarEntry(s, fileops::viewPicture), entry.name, s.settings.jpgView));
}

void openEntryArchive(BrowserState& s) {
    const FileRecord& entry = s.barEntry();
    if (toldNoFileOnDisk(s, "open")) return;
    if (s.settings.archiveShell.empty()) {
        showArchiveMembers(s);
        return;
    }
    s.tell(archiveShellAnswer(startOnBarEntry(s, fileops::openArchiveShell), entry.name, s.settings.archiveShell));
}

}  // namespace bw::ui
