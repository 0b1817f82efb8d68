/*
 * Merges the described uploads of one area into its list on disk, under a lock on the list's
 * directory. Each attempt reads the list afresh, sorts the uploads into kept and dropped, and
 * saves on condition that the file is still the one it read; a change in between starts the next
 * attempt. After a successful save, an inner loop carries over lines that another program appended
 * meanwhile. A return without a save leaves `files` empty and `added` untouched, so the report
 * names no file as added.
 */
#include "batch/import_save.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "batch/import_scan.h"
#include "filelist/list_append.h"
#include "filelist/list_bytes.h"
#include "filelist/list_grammar.h"
#include "filelist/list_loader.h"
#include "filelist/list_writer.h"
#include "fileops/unlisted_files.h"
#include "platform/directory_lock.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace bw::batch {

namespace {

// Long enough for any save of the manager's or another run's to end.
constexpr std::chrono::seconds kLockPatience{30};
// An upload processor appending line after line may change the list under
// a save more than once; past this the area waits for the next run.
constexpr int kAttempts = 5;

}  // namespace

void saveNewEntries(const Settings& settings, FileTable& table, AreaImport& area) {
    if (area.files.empty()) return;
    const std::string listDos = listPathOf(area.record);
    const auto listHost = listHostOf(settings, area.record);
    if (!listHost) {
        area.left.push_back({{}, LeftReason::Unwritable, "The drive of " + listDos + " has no Drive line"});
        area.files.clear();
        return;
    }
    const std::string listDirectory = platform::directoryPart(*listHost);
    // Taken before the first read and kept in a local variable to the end of the function, so
    // reading, merging and saving in every attempt fall under one lock.
    auto lock = platform::DirectoryLock::acquire(listDirectory, kLockPatience);
    if (!lock) {
        area.left.push_back({{}, LeftReason::Locked, lock.reason()});
        area.files.clear();
        return;
    }

    std::vector<NewFile> kept;
    std::string lastChange;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto listBytes = readListBytes(*listHost);
        if (!listBytes) {
            area.left.push_back({{}, LeftReason::Unreadable,
                                 "The list " + listDos + " (" + *listHost + ") cannot be read: " + listBytes.reason()});
            area.files.clear();
            return;
        }
        const ListBytes& list = *listBytes;
        const LoadResult loaded = parseFileList(list.bytes, settings.noDescription, table);
        if (loaded.cut) {
            area.left.push_back({{}, LeftReason::Cut,
                                 "The list " + listDos + " no longer fits in memory whole; it is not written over"});
            area.files.clear();
            return;
        }
        // What the list names by now (another run, the manager, the upload
        // processor) is not added again; what left the directory is not listed.
        fileops::ListedNames listed(table, loaded.count - 1);
        kept.clear();
        // Made anew in each attempt, and copied to area.left only when the attempt is not
        // repeated; otherwise a file dropped in two attempts would be reported twice.
        std::vector<LeftAlone> dropped;
        // The free places in the table: with a capacity of 1000 and a count of 998, two uploads
        // are kept and a third is dropped as Full.
        int room = table.capacity() - loaded.count;
        for (const NewFile& upload : area.files) {
            if (listed.contains(upload.entry.name)) continue;
            struct stat st;
            if (::stat(upload.hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                if (errno == ENOENT || errno == 0) {
                    dropped.push_back({upload.entry.name, LeftReason::Gone, "it left the directory before it was listed"});
                } else {
                    dropped.push_back({upload.entry.name, LeftReason::Unreadable,
                                       "cannot be examined: " + std::string(std::strerror(errno))});
                }
                continue;
            }
            if (room <= 0) {
                dropped.push_back({upload.entry.name, LeftReason::Full,
                                   "the list holds " + std::to_string(table.capacity()) + " entries, its most"});
                continue;
            }
            --room;
            listed.add(upload.entry.name);
            kept.push_back(upload);
        }
        if (kept.empty()) {
            area.left.insert(area.left.end(), dropped.begin(), dropped.end());
            area.files.clear();
            return;
        }
        std::string lines;
        for (const NewFile& upload : kept) appendFileEntry(lines, upload.entry.name, upload.entry.description);
        std::string text = listWithLinesAppended(list.bytes, lines);
        // The state read above goes along, so a list changed since then makes the save fail with
        // changedMeanwhile and the loop reads it again. Any other failure ends the work on this
        // area.
        SaveResult saved = saveListText(settings.drives, area.record, text, &list.onDisk);
        if (!saved && saved.why().changedMeanwhile) {
            lastChange = saved.reason();
            continue;
        }
        area.left.insert(area.left.end(), dropped.begin(), dropped.end());
        if (!saved) {
            area.left.push_back({{}, LeftReason::Unwritable, saved.reason()});
            area.files.clear();
            return;
        }
        // Lines another program appended while the new list was being put in
        // place went into the old one, now the backup: they come behind the
        // new entries in one more save.
        for (int late = 0; late < kAttempts && saved->changedDuringSave == DiskChange::Appended; ++late) {
            // `text` grows from save to save, so each one holds the new entries and all late lines
            // so far. The state left by the save before is what the next one expects to find.
            text = listWithLinesAppended(text, saved->appendedDuringSave);
            const ListOnDisk ours = saved->onDisk;
            SaveResult again = saveListText(settings.drives, area.record, text, &ours);
            if (!again) {
                saved->note = listDos + " was saved, but the lines another program appended meanwhile are only in " +
                              platform::fileNamePart(backupPathOf(area.record)) + ": " + again.reason();
                // Keeps the check after the loop from replacing this note with its general one.
                // The earlier save stands, and its entries still count as added.
                saved->changedDuringSave = DiskChange::Unchanged;
                break;
            }
            saved = std::move(again);
        }
        // True when the change was no plain append, or when lines were still arriving after the
        // last round of the loop.
        if (saved->changedDuringSave != DiskChange::Unchanged) {
            saved->note = listDos + " was changed by another program while it was being saved; the version it left is " +
                          platform::fileNamePart(backupPathOf(area.record));
        }
        area.savedWarning = saved->note;
        area.files = std::move(kept);
        area.added = static_cast<int>(area.files.size());
        return;
    }
    // Reached only when every attempt ended in changedMeanwhile, since the other paths return from
    // inside the loop.
    area.left.push_back({{}, LeftReason::Changed,
                         listDos + " was changed by another program during each of " + std::to_string(kAttempts) +
                             " saves; it is left for the next run"});
    area.files.clear();
}

}  // namespace bw::batch
