/*
 * Builds the context the file operations share, and turns DOS area directories and file names into
 * host paths, giving nullopt when a step fails.
 */
#include "fileops/context.h"

#include "platform/dos_path.h"
#include "platform/files.h"

namespace bw::fileops {

Context makeContext(const Settings& settings, platform::CommandRunner& commands, Operator& theOperator,
                    std::string workDirectory) {
    // The context keeps references to the settings, runner and operator, so all three must outlive
    // it.
    return Context{settings, commands, theOperator, BbsLocation{settings.drives, settings.bbsDirectory},
                   std::move(workDirectory)};
}

bool holdsPosition(const FileTable& table, int position) { return position >= 0 && position < table.capacity(); }

std::optional<std::string> hostDirectoryOf(const Settings& settings, std::string_view downloadPath) {
    // An empty path would name the program's own directory.
    if (downloadPath.empty()) return std::nullopt;
    return platform::hostPath(settings.drives, downloadPath);
}

std::optional<std::string> locateAreaFile(const Settings& settings, std::string_view downloadPath,
                                          std::string_view name) {
    // Checked before the directory is joined in, since a name with a path part could lead outside
    // it.
    if (!platform::isPlainFileName(name)) return std::nullopt;
    auto directory = hostDirectoryOf(settings, downloadPath);
    if (!directory) return std::nullopt;
    return platform::findInDirectory(*directory, name);
}

}  // namespace bw::fileops
