/*
 * Derives the share directory from the executable's own path, and looks for the help file first in
 * the current directory, then there. A candidate is taken only if the help file exists in it as an
 * ordinary file, but both lookups end in a fallback that is returned unchecked.
 */
#include "app/help_file_location.h"

#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/dos_path.h"
#include "platform/files.h"

#ifndef BW_INSTALL_DATADIR
#define BW_INSTALL_DATADIR "/usr/local/share"
#endif

namespace bw {
namespace {

constexpr char kHelpFileName[] = "BRINDLEW.HLP";

std::optional<std::string> runningProgram() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string installedShareDirectory() {
    if (const auto program = runningProgram()) {
        const std::string binDirectory = parentOf(*program);
        const std::string prefix = parentOf(binDirectory);
        // /opt/x/bin/prog gives /opt/x/share/brindlewicket; for /bin/prog the prefix "/" is
        // dropped, or the path would begin with two slashes.
        const std::string share = (prefix == "/" ? "" : prefix) + "/share/brindlewicket";
        if (platform::isOrdinaryFile(share + "/" + kHelpFileName)) return share;
    }
    return std::string(BW_INSTALL_DATADIR) + "/brindlewicket";
}

std::string locateHelpFile() {
    if (const auto beside = platform::hostPath(platform::DriveTable{}, kHelpFileName)) {
        if (platform::isOrdinaryFile(*beside)) return *beside;
    }
    const std::string installed = installedShareDirectory() + "/" + kHelpFileName;
    if (platform::isOrdinaryFile(installed)) return installed;
    return kHelpFileName;
}

}  // namespace bw
