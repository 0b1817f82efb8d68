/*
 * Replaces a file with new bytes and keeps the old content as a backup in the same directory.
 * Links are followed first, so the file they lead to is replaced and the links stay. The new bytes
 * are written in full, the old file gets a second hard link, the commit puts the new file in
 * place, and the second name is renamed to the backup's. An identity taken from stat data detects
 * other writers: a mismatch before the commit refuses the replacement, one found afterwards is
 * only reported.
 */
#include "platform/replace_with_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/regular_file.h"

namespace bw::platform {
namespace {

constexpr int kMostLinks = 40;

std::string leafOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string directoryOf(const std::string& hostPath) {
    // The closing slash stays, so a name can be appended directly: "lists/a.txt" gives "lists/",
    // and a bare "a.txt" gives an empty string.
    return hostPath.substr(0, hostPath.size() - leafOf(hostPath).size());
}

// Device and inode tell which file it is, size and modification time whether it was written to; an
// added hard link alters none of the four.
FileIdentity identityFrom(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

ReplaceFailure failedReplacement(std::string text) { return ReplaceFailure{std::move(text)}; }

std::string errnoText() { return std::strerror(errno); }

// The backup's path in `directory`: an entry of that name in any case when
// there is one, else the name as given.
std::string backupPathIn(const std::string& directory, const std::string& name) {
    const std::string exact = directory + name;
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    if (auto found = findInDirectory(directory.empty() ? "." : directory, name)) {
        return directory + leafOf(*found);
    }
    return exact;
}

// Gives the file at `path` a second, temporary name beside `backupName`.
std::optional<std::string> linkAsTemporary(const std::string& path, const std::string& directory,
                                           const std::string& backupName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryNameFor(directory, backupName);
        // link() never overwrites, so a taken name gives EEXIST and the next candidate is tried;
        // any other error ends the loop with errno left for the caller's message.
        if (::link(path.c_str(), candidate.c_str()) == 0) return candidate;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileIdentity> identityOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return identityFrom(st);
}

Result<std::string> resolveLinks(const std::string& hostPath) {
    std::string path = hostPath;
    // Up to 40 links are followed: the 41st look must find something that is no link, or the chain
    // counts as a loop.
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            // A missing path is a valid result: for a dangling link it is the place where the new
            // file will be made.
            if (errno == ENOENT) return path;
            return failure(errnoText());
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            return failure(n < 0 ? errnoText() : std::string(std::strerror(ENAMETOOLONG)));
        }
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the link's own directory: /a/list pointing to ../b/x
        // becomes /a/../b/x.
        path = (target.front() == '/') ? target : directoryOf(path) + target;
    }
    return failure(std::strerror(ELOOP));
}

Result<Replaced, ReplaceFailure> replaceWithBackup(const ReplaceRequest& request) {
    const auto target = resolveLinks(request.hostPath);
    if (!target) return failedReplacement("Cannot follow the link " + request.shownName + ": " + target.reason());
    const std::string directory = directoryOf(*target);
    removeStrandedTemporaries(directory.empty() ? "." : directory);

    struct stat st;
    bool exists = false;
    if (::lstat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return failedReplacement(request.shownName + " is not a file, so it cannot be replaced");
        exists = true;
    } else if (errno != ENOENT) {
        return failedReplacement("Cannot tell whether " + request.shownName + " exists: " + errnoText());
    }
    auto changed = [&]() {
        return ReplaceFailure{request.shownName + " was changed on disk by another program", true};
    };
    if (exists && request.expectedAbsent) return changed();

    // The new file is complete and on disk before anything old is touched.
    AtomicFile file(*target);
    if (const Result<> opened = file.open(); !opened)
        return failedReplacement("Cannot create a new " + request.shownName + ": " + opened.reason());
    Result<> written = file.write(request.bytes);
    if (written) written = file.finish();
    if (!written) return failedReplacement("Cannot write " + request.shownName + ": " + written.reason());

    // The old file gets a second name first, so that it stays whole under
    // one name or the other through every step that follows.
    std::optional<std::string> held;
    if (exists) {
        held = linkAsTemporary(*target, directory, leafOf(request.backupName));
        if (!held) return failedReplacement("Cannot make the backup " + request.shownBackup + ": " + errnoText());
        struct stat heldStat;
        if (::lstat(held->c_str(), &heldStat) != 0) {
            const std::string text = errnoText();
            ::unlink(held->c_str());
            return failedReplacement("Cannot make the backup " + request.shownBackup + ": " + text);
        }
        // Compared through the second name, so the file checked is the very one that will become
        // the backup, even if the target name is given to another file meanwhile.
        if (request.expected && identityFrom(heldStat) != *request.expected) {
            ::unlink(held->c_str());
            return changed();
        }
    }

    // The old file stays at hand through its second name: what another
    // program adds to it from now until the rename is found there after.
    OpenFile replaced;
    if (held) {
        auto opened = openRegularFile(*held);
        if (opened) replaced = std::move(*opened);
    }
    std::string syncProblem;
    if (const Result<> committed = file.commit(); !committed) {
        // The commit can fail with the new file already in place; the save then counts as done and
        // the reason goes into the note.
        if (!file.committed()) {
            if (held) ::unlink(held->c_str());
            return failedReplacement("Cannot replace " + request.shownName + ": " + committed.reason());
        }
        syncProblem = committed.reason();
    }
    Replaced result;
    if (::stat(target->c_str(), &st) == 0) result.written = identityFrom(st);
    // Looks at the old file through its descriptor, whatever its name by now. If 100 bytes were
    // expected and another program appended 20, the size of 120 differs and the open file is
    // handed to the caller.
    auto noteLateChange = [&] {
        if (!replaced || !request.expected) return;
        const auto now = identityOf(replaced.get());
        if (now && *now != *request.expected) {
            result.changedAfterCheck = true;
            result.replacedFile = std::move(replaced);
        }
    };

    if (held) {
        const std::string backup = backupPathIn(directory, leafOf(request.backupName));
        if (::rename(held->c_str(), backup.c_str()) != 0) {
            const std::string text = errnoText();
            // Put the old file back, so that the failure changes nothing.
            if (::rename(held->c_str(), target->c_str()) == 0) {
                (void)syncDirectory(directory);
                return failedReplacement("Cannot replace the backup " + request.shownBackup + ": " + text + "; " +
                               request.shownName + " is as it was");
            }
            ::unlink(held->c_str());
            // The old file has lost its second name, but an open descriptor still reaches its
            // content.
            noteLateChange();
            result.note = request.shownName + " was saved, but the previous one could not become " +
                           request.shownBackup + ": " + text;
            return result;
        }
    }
    noteLateChange();
    // The backup's rename came after the commit, so the directory is synced here; a problem from
    // this or from the commit becomes a note, as the new file is already in place.
    if (const Result<> synced = syncDirectory(directory); !synced || !syncProblem.empty()) {
        result.note = request.shownName + " was saved, but its directory could not be synced: " +
                       (synced ? syncProblem : synced.reason());
    }
    return result;
}

}  // namespace bw::platform
