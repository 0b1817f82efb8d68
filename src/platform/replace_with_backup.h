#pragma once
// Replaces a file with new contents while keeping what stood there as its
// backup. At every instant the file's name holds the complete old or the
// complete new contents, and the backup's name the complete previous file or
// the one before it; a failure at any step leaves both as they were.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/regular_file.h"
#include "platform/result.h"

namespace bw::platform {

// The new contents stand under the file's name.
struct Replaced {
    FileIdentity written;  // the new file's identity
    // Plain words when the previous file could not become the backup or the
    // directory could not be synced; empty when all of it went well.
    std::string note;
    // The replaced file changed after it was found to be `expected` and
    // before the new one took its name (an upload processor appended to
    // it): replacedFile, open, is that file, now the backup.
    bool changedAfterCheck = false;
    OpenFile replacedFile;
};

// Why nothing was replaced; changedMeanwhile when the file on disk was not
// the `expected` one.
struct ReplaceFailure {
    std::string reason;
    bool changedMeanwhile = false;
};

// Where a file really lies: the path itself, or for a symbolic link (also
// one of a chain) the file it points to, even when that does not exist yet.
// A failure with the reason when the links cannot be followed.
Result<std::string> resolveLinks(const std::string& hostPath);

// Writes `bytes` as the file `hostPath` and keeps the file that stood there
// as `backupName` in the same directory (found without regard to case). A
// link is written through: its target is replaced, beside its own backup.
// With `expected`, the file on disk must still be that version (or absent
// when `expectedAbsent`); otherwise nothing is changed and the failure is
// changedMeanwhile. `shownName` and `shownBackup` name the files in messages.
struct ReplaceRequest {
    std::string hostPath;
    std::string backupName;
    std::string_view bytes;
    std::string shownName;
    std::string shownBackup;
    std::optional<FileIdentity> expected;
    bool expectedAbsent = false;
};
Result<Replaced, ReplaceFailure> replaceWithBackup(const ReplaceRequest& request);

}  // namespace bw::platform
