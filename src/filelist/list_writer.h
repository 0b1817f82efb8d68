#pragma once
// Writes the file table back to the area's FILES.BBS, keeping the previous list
// as its backup. No interruption can break either: FILES.BBS is always the
// complete old or new list, and the backup the old list or the one before.
#include <string>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_on_disk.h"
#include "platform/dos_path.h"
#include "platform/replace_with_backup.h"
#include "platform/result.h"

namespace bw {

// The new list stands on disk.
struct SavedList {
    ListOnDisk onDisk;  // the list as written
    // Plain words when only its backup or its directory's sync failed;
    // empty when all of it went well.
    std::string note;
    // Another program changed the list after it was checked and before the
    // new one took its place: Appended (with the lines it added, which the
    // caller takes in and saves again) or Rewritten; Unchanged otherwise.
    // Either way the changed version is the backup now.
    DiskChange changedDuringSave = DiskChange::Unchanged;
    std::string appendedDuringSave;
};

// Nothing was written; changedMeanwhile when the list was not the
// `expected` one.
using SaveFailure = platform::ReplaceFailure;
using SaveResult = platform::Result<SavedList, SaveFailure>;

// The backup's DOS path: FILES.BAK beside the list, or FA<number>.BAK beside a fileListPath.
std::string backupPathOf(const AreaRecord& area);

// The list's bytes for entries 0..last (CR LF line ends).
std::string formatFileList(const FileTable& table, int last, std::string_view noDescription);

// With `expected`, the list on disk must still be that version; a list that
// is a symbolic link is written through it.
SaveResult saveFileList(const platform::DriveTable& drives, const AreaRecord& area,
                        const FileTable& table, int last, std::string_view noDescription,
                        const ListOnDisk* expected = nullptr);

// The same save of a list's bytes made elsewhere (entries appended to what
// the list held, its other bytes as they were).
SaveResult saveListText(const platform::DriveTable& drives, const AreaRecord& area, std::string_view text,
                        const ListOnDisk* expected = nullptr);

}  // namespace bw
