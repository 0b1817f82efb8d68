#pragma once
// The command lines given to external programs. Their forms are the ones the
// BBS world expects (program, words, path); the paths are host paths, and
// every path that comes from data is quoted for the shell, so that a file
// named "$(touch x).zip" or "a;b.zip" reaches the program as one argument and
// nothing else runs. Program texts come from the operator's settings and are
// used as written (they may carry options of their own).
#include <string>
#include <string_view>

#include "core/settings.h"

namespace bw::fileops {

// The member every import asks for.
constexpr std::string_view kFileIdDiz = "FILE_ID.DIZ";

// The word put between an archiver row's program and the archive's path when
// extracting: row 0 " -e ", rows 2 and 3 " e ", row 4 " x "; rows 1 and 5 have none.
std::string_view extractWord(int archiverRow);

// A host path as one shell word: quoted, and prefixed with "./" when it would
// otherwise start with '-' and be taken for an option.
std::string quotedPath(std::string_view hostPath);

// program + extract word + path + " FILE_ID.DIZ > /dev/null" (" > NUL" of the
// BBS world is the host's null device). Row 0 with "UNZIP" and /f/DEMO.ZIP:
// UNZIP -e '/f/DEMO.ZIP' FILE_ID.DIZ > /dev/null
std::string fileIdDizCommand(std::string_view program, int archiverRow, std::string_view hostArchivePath);

// The archive shell's or the picture viewer's line: the command, one blank, the path.
std::string viewerCommand(std::string_view command, std::string_view hostFilePath);

}  // namespace bw::fileops
