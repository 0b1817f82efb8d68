#pragma once
// What the single-file operations (copy and move, the FILE_ID.DIZ import, the
// picture probes and the viewers) work with: the settings, the runner of
// external programs, the operator they ask and tell, the place of SYSFILE.DAT
// and the directory the archivers extract into. The caller (the area browser)
// builds one from its session; fileops never sees the session itself.
//
// Every operation names its entry by its position in the table (0-based).
#include <optional>
#include <string>
#include <string_view>

#include "bbs/area_record.h"
#include "core/settings.h"
#include "filelist/file_table.h"
#include "fileops/operator.h"
#include "platform/command_runner.h"

namespace bw::fileops {

struct Context {
    const Settings& settings;
    platform::CommandRunner& commands;
    Operator& theOperator;
    BbsLocation bbs;  // where SYSFILE.DAT lies (copy and move read the destination's record)
    // Host directory in which the archivers are run and leave FILE_ID.DIZ:
    // the directory the command runner's programs start in. Empty means the
    // program's current directory, which is what the real runner uses.
    std::string workDirectory;
};

// A context over the settings' drive table and BBS directory.
Context makeContext(const Settings& settings, platform::CommandRunner& commands, Operator& theOperator,
                    std::string workDirectory = {});

// Whether `position` names a slot of the table.
bool holdsPosition(const FileTable& table, int position);

// The host path of `name` in the DOS directory `downloadPath`, as it exists
// on disk (the name matched without regard to case), or nullopt when there
// is no such ordinary file or the name could address anything outside the
// directory.
std::optional<std::string> locateAreaFile(const Settings& settings, std::string_view downloadPath,
                                          std::string_view name);

// The host directory for a DOS directory path; nullopt for an empty path or a
// drive without a mapping.
std::optional<std::string> hostDirectoryOf(const Settings& settings, std::string_view downloadPath);

}  // namespace bw::fileops
