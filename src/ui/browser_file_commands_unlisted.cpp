/*
 * Compares one scan of the area's directory with the names in the table and appends what is
 * missing. A set of upper-case names decides what counts as listed, and it grows with each entry
 * added. A new entry is first filled in with its own name as description, then described through
 * the import or the picture probe, which read it from the table. Files that cannot be taken are
 * counted and reported together after the screen is redrawn.
 */
#include <cstdint>
#include <string>
#include <unordered_set>

#include "fileops/file_id_import.h"
#include "fileops/picture_probe.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "ui/browser_file_commands.h"
#include "ui/browser_message.h"
#include "ui/browser_operator.h"
#include "ui/main_frame.h"

namespace bw::ui {

namespace {

// A negative size is stored as 0, which the browser's commands treat as an entry without a file to
// act on.
std::int64_t listedSize(std::int64_t size) { return size < 0 ? 0 : size; }

bool isListFileName(const std::string& name) {
    return platform::equalsIgnoreCase(name, "FILES.BBS") || platform::equalsIgnoreCase(name, "FILES.BAK");
}

// The description of an entry just added: its FILE_ID.DIZ when the import
// brought one, else the noDescription text with the picture size in front
// when the file is a picture.
void describeNewEntry(BrowserState& s, const fileops::Context& context, int position) {
    FileRecord& entry = s.table[position];
    std::string imported = fileops::importFileIdDiz(context, s.table, position, 1, s.area.downloadPath);
    hideCursor(s);
    // The caller has set the description to the file name, so a result equal to the name is taken
    // to mean that the import brought nothing.
    if (imported != entry.name) {
        entry.description = std::move(imported);
        return;
    }
    // Set before the probe, because its result replaces the description and puts the size in front
    // of the text it finds there.
    entry.description = s.settings.noDescription;
    entry.description = fileops::readPictureSize(context, s.table, position, 1, s.area.downloadPath);
}

}  // namespace

void addUnlistedFiles(BrowserState& s) {
    const auto directory = fileops::hostDirectoryOf(s.settings, s.area.downloadPath);
    if (!directory) return;
    // Read once; the archivers the import runs extract elsewhere, into the
    // current directory, and change nothing here.
    const platform::DirectoryIndex found = platform::DirectoryIndex::scan(*directory);

    std::unordered_set<std::string> listed;
    for (int position = 0; position <= s.last; ++position) {
        const std::string& name = s.table[position].name;
        if (!name.empty()) listed.insert(platform::upperAscii(name));
    }

    BrowserOperator theOperator(s);
    const fileops::Context context = fileOperationsContext(s, theOperator);
    int noRoom = 0;
    int unfit = 0;
    for (const platform::FileInfo& file : found.files()) {
        if (isListFileName(file.name)) continue;
        std::string name = platform::upperAscii(file.name);
        // Tested before the name check, so a file already listed is not counted as unfit.
        if (listed.count(name) != 0) continue;
        if (!platform::isPlainFileName(file.name)) {
            ++unfit;
            continue;
        }
        // s.last counts from 0: with a capacity of 100 and last at 99, 100 >= 100 and the file is
        // only counted. The loop goes on so that the total is complete.
        if (s.last + 1 >= s.table.capacity()) {
            ++noRoom;
            continue;
        }
        // Keeps out a second file that differs only in case, such as a.zip beside A.ZIP. The name
        // is moved away further down, so it has to be inserted here.
        listed.insert(name);
        const int position = ++s.last;
        FileRecord& entry = s.table[position];
        entry.name = name;
        entry.size = listedSize(file.size);
        entry.date = file.fatDate;
        // Flags and sort fields are reset so that nothing the slot held before carries over.
        entry.flags = 0;
        entry.sortName.clear();
        entry.sortSize = 0;
        entry.sortDate = 0;
        entry.sortOrigin = 0;
        entry.moveFrom = 0;
        entry.description = std::move(name);
        describeNewEntry(s, context, position);
        s.markChanged();
    }

    if (s.isChanged()) drawMainFrame(s.console, s.settings, true);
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
