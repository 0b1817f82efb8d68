#pragma once
// Packing the finished lists with the archiver chosen by "Compress:".
#include <string>
#include <string_view>

#include "core/settings.h"
#include "batch/list_file.h"
#include "platform/command_runner.h"

namespace bw::batch {

// The archive name for a list: the path without an extension of up to three
// characters (the dot included). A dot that belongs to a directory, or that
// opens the file name, is no extension.
std::string archiveBaseName(std::string_view listPath);

// The words put between an archiver row's program and the archive name.
std::string_view archiverMoveWords(int archiverRow);

// program, the row's words, the archive name, a blank and the list's path;
// the two paths are quoted for the shell.
std::string buildArchiverCommand(std::string_view program, int archiverRow, std::string_view hostListPath);

// Packs the all-files list, then the new-files list when something was new;
// otherwise deletes the new-files list. Both lists are held (see
// ListFile::holdUntilPublished) and are put in place here: packed, each
// archive takes the place of the previous one and the list is gone, as the
// archiver moved it; unpacked (the archiver failed), the list itself. A
// list that failed is not packed. False when something failed (told on
// standard output).
bool compressLists(const Settings& settings, int archiverRow, std::uint64_t totalNewCount, ListFile& allFiles,
                   ListFile& newFiles, platform::CommandRunner& runner);

}  // namespace bw::batch
