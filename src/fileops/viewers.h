#pragma once
// The operator's archive shell and picture viewer, started on the entry's
// file; the program waits for each. The browser redraws its whole screen
// afterwards (the program may have written over it).
#include <string_view>

#include "fileops/context.h"

namespace bw::fileops {

// Runs ArchiveShell on the file when its first bytes match a configured
// archiver row from ZIP (row 1) on; the unZIP row is not consulted, so a ZIP
// archive opens only when a ZIP packer is configured. Otherwise nothing is
// run. Does nothing when ArchiveShell is empty.
void openArchiveShell(const Context& context, const FileTable& table, int first, int row,
                      std::string_view downloadPath);

// Runs JPG-View on the file when it is a JFIF picture; otherwise nothing is
// run. Does nothing when JPG-View is empty.
void viewPicture(const Context& context, const FileTable& table, int first, int row, std::string_view downloadPath);

}  // namespace bw::fileops
