#pragma once
// Writes the file table back to the area's FILES.BBS, keeping the previous list
// as its backup. A list is never half-written: the new text goes to a temporary
// file that is synced before the backup rotation runs.
#include <string>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "platform/dos_path.h"

namespace bw {

struct SaveResult {
    bool ok = false;
    std::string error;  // the reason, in plain words, when !ok
};

// The backup's DOS path: FILES.BAK beside the list, or FA<number>.BAK beside a fileListPath.
std::string backupPathOf(const AreaRecord& area);

// The list's bytes for entries 0..last (CR LF line ends).
std::string formatFileList(const FileTable& table, int last, std::string_view noDescription);

SaveResult saveFileList(const platform::DriveTable& drives, const AreaRecord& area,
                        const FileTable& table, int last, std::string_view noDescription);

// One entry's first line as the list writes it (name padded to 14, or one
// space after a name of 14 or more), without the line end. Copy and move
// append lines in this form.
std::string formatNameColumn(std::string_view name);

}  // namespace bw
