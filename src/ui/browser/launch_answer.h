#pragma once
// What V and A answer in the status row when they open nothing: why, in a
// line. Nothing went wrong with the program, so there is no box to dismiss.
#include <string>
#include <string_view>

#include "filelist/file_table.h"
#include "fileops/viewers.h"

namespace bw::ui {

// The answer for an entry that has no file to look into (a comment, a blank
// entry, an off-line file); empty for one that has. `verb`: "view", "open".
std::string noFileAnswer(const FileRecord& entry, std::string_view verb);

// V: why the picture viewer `viewer` (the JPG-View setting) did not show
// `name`; empty when it was started.
std::string pictureAnswer(const fileops::Launch& launch, std::string_view name, std::string_view viewer);

// A with ArchiveShell `shell`: why it did not open `name`; empty when it was started.
std::string archiveShellAnswer(const fileops::Launch& launch, std::string_view name, std::string_view shell);

// A without ArchiveShell: `name` is no archive the program lists itself;
// `knownType` is the archiver row's type ("ARJ") when a row knows it, else empty.
std::string notListableAnswer(std::string_view name, std::string_view knownType);

// The first word of a command setting: the program it starts.
std::string programOf(std::string_view command);

}  // namespace bw::ui
