/*
 * Appends to the list the files found in the area's directory that it does not name yet. One scan
 * of the directory is walked file by file: what passes the checks takes the position after s.last
 * and is then described by the file operations, which may run external programs. Counters kept
 * during the walk feed two reports after it, the answer on what was added and a message on what
 * was left out.
 */
#include <string>
#include <vector>

#include "fileops/unlisted_files.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "ui/browser/browser_answers.h"
#include "ui/browser/browser_file_commands.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/browser_operator.h"
#include "ui/screen/main_frame.h"

namespace bw::ui {

namespace {

bool isListFileName(const std::string& name) {
    return platform::equalsIgnoreCase(name, "FILES.BBS") || platform::equalsIgnoreCase(name, "FILES.BAK");
}

}  // namespace

void addUnlistedFiles(BrowserState& s) {
    const auto directory = fileops::hostDirectoryOf(s.settings, s.area.downloadPath);
    if (!directory) return;
    // Read once; the archivers the import runs extract elsewhere, into the
    // current directory, and change nothing here.
    const platform::DirectoryIndex found = platform::DirectoryIndex::scan(*directory);

    // Starts with the names in the list and grows with each file taken, so a name met again later
    // in the walk is not appended twice.
    fileops::ListedNames listed(s.table, s.last);

    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    int noRoom = 0;
    int unfit = 0;
    int added = 0;
    int withFileId = 0;
    int withPictureSize = 0;
    for (const platform::FileInfo& file : found.files()) {
        platform::answerNotedSignal();  // a walk ends between its files
        if (isListFileName(file.name)) continue;
        if (listed.contains(file.name)) continue;
        // Tested before the room, so a file that fails both counts as unfit only.
        if (!platform::isPlainFileName(file.name)) {
            ++unfit;
            continue;
        }
        // s.last is a position, not a count: with a capacity of 100 and s.last at 99 the list is
        // full. The walk goes on, so that the message can give the full number left out.
        if (s.last + 1 >= s.table.capacity()) {
            ++noRoom;
            continue;
        }
        listed.add(file.name);
        // The entry joins the list before it is filled, since the description is made from the
        // table and this position.
        const int position = ++s.last;
        fileops::makeNewEntry(s.table[position], file);
        const fileops::NewDescription described =
            fileops::describeNewEntry(context, s.table, position, s.area.downloadPath, [&] { hideCursor(s); });
        ++added;
        // One file raises at most one of these two: 5 added with 2 and 1 here leaves 2 that got
        // neither.
        if (described == fileops::NewDescription::FileId) ++withFileId;
        if (described == fileops::NewDescription::PictureSize) ++withPictureSize;
        s.markChanged();
    }

    if (s.isChanged()) drawMainFrame(s.console, s.settings, true);
    // A failure an import noted stands instead, being the news.
    if (!theOperator.notes().failed) s.tell(addedAnswer(added, withFileId, withPictureSize));
    std::vector<std::string> untold;
    if (noRoom > 0) {
        untold.push_back("The list is full (" + std::to_string(s.table.capacity()) + " entries): " +
                         std::to_string(noRoom) + (noRoom == 1 ? " file was" : " files were") +
                         " left out.");
    }
    if (unfit > 0) {
        untold.push_back(std::to_string(unfit) + (unfit == 1 ? " file was" : " files were") +
                         " left out: a name with blanks or control characters cannot stand in FILES.BBS.");
    }
    if (!untold.empty()) showBrowserMessage(s, untold);
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
