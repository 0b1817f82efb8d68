#pragma once
// Edits kept when a run ends before the operator could save them (a hang-up,
// a termination, a terminal that went away): the table in the list's own
// format, in a file of its own beside the list's backup, never over the list.
// The next visit of the area offers it back.
#include <string>
#include <string_view>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "filelist/list_writer.h"
#include "platform/dos_path.h"
#include "platform/result.h"

namespace bw {

// The recovery file's DOS path: FILES.REC beside FILES.BBS, or FA<number>.REC
// beside a fileListPath (where the backup lies, with REC for BAK).
std::string recoveryPathOf(const AreaRecord& area);

// Writes entries 0..last under a temporary name, syncs it and renames it onto
// the recovery file, so that it is complete or absent.
SaveResult writeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area, const FileTable& table,
                             int last, std::string_view noDescription);

bool recoveryFileExists(const platform::DriveTable& drives, const AreaRecord& area);

// Loads the recovery file as the loader loads the list, sizes and dates from
// the area's directory.
LoadResult loadRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                            std::string_view noDescription, FileTable& table);

// True when no recovery file is left; why not in `error`.
platform::Result<> removeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area);

}  // namespace bw
