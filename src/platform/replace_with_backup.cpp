#include "platform/replace_with_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/files.h"

namespace bw::platform {
namespace {

constexpr int kMostLinks = 40;

std::string leafOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string directoryOf(const std::string& hostPath) {
    return hostPath.substr(0, hostPath.size() - leafOf(hostPath).size());
}

FileIdentity identityFrom(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

Replacement failure(std::string text) {
    Replacement result;
    result.error = std::move(text);
    return result;
}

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

std::optional<std::string> resolveLinks(const std::string& hostPath, std::string* error) {
    std::string path = hostPath;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            if (error != nullptr) *error = errnoText();
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            if (error != nullptr) *error = n < 0 ? errnoText() : std::string(std::strerror(ENAMETOOLONG));
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        path = (target.front() == '/') ? target : directoryOf(path) + target;
    }
    if (error != nullptr) *error = std::strerror(ELOOP);
    return std::nullopt;
}

Replacement replaceWithBackup(const ReplaceRequest& request) {
    std::string reason;
    const auto target = resolveLinks(request.hostPath, &reason);
    if (!target) return failure("Cannot follow the link " + request.shownName + ": " + reason);
    const std::string directory = directoryOf(*target);
    removeStrandedTemporaries(directory.empty() ? "." : directory);

    struct stat st;
    bool exists = false;
    if (::lstat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return failure(request.shownName + " is not a file, so it cannot be replaced");
        exists = true;
    } else if (errno != ENOENT) {
        return failure("Cannot tell whether " + request.shownName + " exists: " + errnoText());
    }
    auto changed = [&]() {
        Replacement result = failure(request.shownName + " was changed on disk by another program");
        result.changedMeanwhile = true;
        return result;
    };
    if (exists && request.expectedAbsent) return changed();

    // The new file is complete and on disk before anything old is touched.
    AtomicFile file(*target);
    if (!file.open(&reason)) return failure("Cannot create a new " + request.shownName + ": " + reason);
    if (!file.write(request.bytes, &reason) || !file.finish(&reason))
        return failure("Cannot write " + request.shownName + ": " + reason);

    // The old file gets a second name first, so that it stays whole under
    // one name or the other through every step that follows.
    std::optional<std::string> held;
    if (exists) {
        held = linkAsTemporary(*target, directory, leafOf(request.backupName));
        if (!held) return failure("Cannot make the backup " + request.shownBackup + ": " + errnoText());
        struct stat heldStat;
        if (::lstat(held->c_str(), &heldStat) != 0) {
            const std::string text = errnoText();
            ::unlink(held->c_str());
            return failure("Cannot make the backup " + request.shownBackup + ": " + text);
        }
        if (request.expected && identityFrom(heldStat) != *request.expected) {
            ::unlink(held->c_str());
            return changed();
        }
    }

    if (!file.commit(&reason)) {
        if (held) ::unlink(held->c_str());
        return failure("Cannot replace " + request.shownName + ": " + reason);
    }
    Replacement result;
    result.replaced = true;
    if (::stat(target->c_str(), &st) == 0) result.written = identityFrom(st);

    if (held) {
        const std::string backup = backupPathIn(directory, leafOf(request.backupName));
        if (::rename(held->c_str(), backup.c_str()) != 0) {
            const std::string text = errnoText();
            // Put the old file back, so that the failure changes nothing.
            if (::rename(held->c_str(), target->c_str()) == 0) {
                (void)syncDirectory(directory);
                return failure("Cannot replace the backup " + request.shownBackup + ": " + text + "; " +
                               request.shownName + " is as it was");
            }
            ::unlink(held->c_str());
            result.error = request.shownName + " was saved, but the previous one could not become " +
                           request.shownBackup + ": " + text;
            return result;
        }
    }
    if (!syncDirectory(directory, &reason)) {
        result.error = request.shownName + " was saved, but its directory could not be synced: " + reason;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace bw::platform
