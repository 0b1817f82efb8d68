#pragma once
// The BBS speaks DOS paths (C:\FILES\UTIL\FOO.ZIP). This is the one place that
// maps them onto the host: drive letters through the drive table, both '\' and
// '/' as separators, and each component that does not exist as spelled matched
// without regard to case (the host's real spelling is used from then on).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw::platform {

class DriveTable {
public:
    // letter: A-Z in any case; hostDirectory: the directory the drive maps to.
    void set(char letter, std::string hostDirectory);
    // The host directory of a drive, or nullopt when it has no mapping.
    std::optional<std::string> lookup(char letter) const;

private:
    std::array<std::optional<std::string>, 26> drives_{};
};

// The host path for a DOS or host path. A drive letter without a mapping
// names nothing and gives nullopt. A path without a drive letter is a host
// path, absolute or relative to the current directory. Components are resolved
// case-insensitively as far as they exist; the rest keeps its spelling.
std::optional<std::string> hostPath(const DriveTable& drives, std::string_view path);

// The same where the difference matters (a save): a directory on the way
// that cannot be read is a failure with its reason, never taken for one
// without the name; a drive without a mapping is one too.
Result<std::string> resolveHostPath(const DriveTable& drives, std::string_view path);

// The walk behind hostPath with the lookup of one component handed in: the
// host's spelling of `component` in `directory` (an empty directory is the
// current one), or nullopt when no entry of that name exists in any case.
using ComponentLookup =
    std::function<std::optional<std::string>(const std::string& directory, const std::string& component)>;
std::optional<std::string> hostPathWith(const DriveTable& drives, std::string_view path, const ComponentLookup& lookup);

// For messages: a DOS path followed by the host path it maps to in
// parentheses, "C:\LISTS\ALL.TXT (/srv/bbs/c/LISTS/ALL.TXT)"; the path alone
// when the two are the same or there is no host path.
std::string withHostPath(std::string_view dosPath, std::string_view hostPath);

// A host directory and a name in it; an empty directory is the current one.
std::string joinHostPath(const std::string& directory, std::string_view name);

// Everything up to and including the last '\' or '/' (empty when none).
std::string directoryPart(std::string_view path);

// Everything after the last '\', '/' or drive colon.
std::string fileNamePart(std::string_view path);

// The one rule for what a file name is, for the loader, the directory scan
// and every file command: a name that addresses a file in its directory
// (not empty, not "." or "..", no '\' or '/') and that a list can hold as
// itself (no blank or control byte). A ':' is an ordinary character of a
// host name: names are always joined to a host directory, never read as a
// DOS path.
bool isPlainFileName(std::string_view name);

// Upper-cases a-z only (names and keywords are compared this way).
std::string upperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace bw::platform
