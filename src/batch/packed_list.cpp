/*
 * Packs a list by running the archiver in a private directory that holds copies of the list and of
 * the archives it may update, then finds what it produced by comparing the files there with those
 * copies as they were before the run. Packing and installing are separate steps: installPackedList
 * is what puts the archives beside the list. The PackedList carries the private directory between
 * them, and both installing and a later pack given it as `earlier` read from there, so it has to
 * be kept until then.
 */
#include "batch/packed_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "batch/list_compression.h"
#include "platform/atomic_file.h"
#include "platform/dos_path.h"

namespace bw::batch {
namespace {

namespace fs = std::filesystem;

// What tells a file the archiver made or rewrote from the copy it was given.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // The status change time, not the modification time: a program can set the latter back, but
    // doing so moves this one.
    struct timespec changed {};
};

// lstat does not follow a symbolic link, so a link gives nothing, as do a directory and a missing
// file.
std::optional<Identity> identityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_ctim};
}

bool same(const Identity& a, const Identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

// The archive's name with an extension of up to three characters, in any case.
bool mayBeTheArchive(std::string_view name, std::string_view archive, std::string_view list) {
    // Room for the dot and one to three characters: for the archive "ALL", "all.zip" fits, while
    // "ALL." is too short and "ALL.JSON" too long. The lower bound also keeps the index of the dot
    // below within the name.
    if (name == list || name.size() < archive.size() + 2 || name.size() > archive.size() + 4) return false;
    if (!platform::equalsIgnoreCase(name.substr(0, archive.size()), archive) || name[archive.size()] != '.') return false;
    // A second dot rules a name out: "ALL.A.B" has a fitting length but is refused.
    return name.find('.', archive.size() + 1) == std::string_view::npos && !platform::isTemporaryName(name);
}

// Without an overwrite option an existing `to` is a failure, so each name can be copied into a
// place only once.
platform::Result<> copyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!fs::copy_file(from, to, fs::copy_options::none, error)) return platform::failure(error.message());
    return {};
}

std::string errorText(const std::error_code& error) { return error.message(); }

// A host path's directory (with its slash; empty for a bare name) and its name.
std::string hostDirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string hostLeafOf(const std::string& path) { return path.substr(hostDirectoryOf(path).size()); }

}  // namespace

// "-all.bbs" becomes "./-all.bbs"; an empty name is returned as it is.
std::string placedName(const std::string& leaf) { return !leaf.empty() && leaf.front() == '-' ? "./" + leaf : leaf; }

platform::Result<PackedList> packHeldList(const ListFile& list, const std::string& command,
                                         platform::CommandRunner& runner, const PackedList* earlier) {
    auto made = platform::PrivateDirectory::make();
    if (!made) return platform::failure(made.reason());
    PackedList packed;
    packed.place.emplace(std::move(*made));
    const std::string& place = packed.place->path();
    const std::string listDirectory = hostDirectoryOf(list.hostPath());
    const std::string listLeaf = hostLeafOf(list.hostPath());
    packed.listDirectory = listDirectory;
    const std::string archive = archiveBaseName(listLeaf);
    const std::string listCopy = platform::joinHostPath(place, listLeaf);
    if (const platform::Result<> copied = list.copyHeldInto(listCopy); !copied)
        return platform::failure("it could not be copied for the archiver: " + copied.reason());

    // The archive the archiver would update beside the list, as it stands now.
    std::vector<std::pair<std::string, Identity>> given;
    // An archive the other list was packed into (not yet in place) is
    // updated as it stands there.
    std::vector<std::pair<std::string, std::string>> sources;  // name, where it is now
    // The earlier pack matters only when its archives go to this same directory; elsewhere an
    // equal name is another file.
    const bool sameListDirectory = earlier != nullptr && earlier->listDirectory == listDirectory;
    if (sameListDirectory) {
        for (const std::string& name : earlier->made)
            if (mayBeTheArchive(name, archive, listLeaf))
                sources.emplace_back(name, platform::joinHostPath(earlier->place->path(), name));
    }
    std::error_code error;
    for (fs::directory_iterator it(listDirectory.empty() ? "." : listDirectory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!mayBeTheArchive(name, archive, listLeaf)) continue;
        // The earlier pack's version is already among the sources. The one on disk lacks the other
        // list, and a second copy under the same name would fail.
        if (sameListDirectory && std::find(earlier->made.begin(), earlier->made.end(), name) != earlier->made.end())
            continue;
        sources.emplace_back(name, platform::joinHostPath(listDirectory, name));
    }
    // Going on could miss an archive that should be updated, and the new one would then replace it
    // without its other contents.
    if (error)
        return platform::failure("its directory could not be read for the packed list: " + errorText(error));
    for (const auto& [name, source] : sources) {
        if (!identityOf(source)) continue;
        const std::string copy = platform::joinHostPath(place, name);
        if (const platform::Result<> copied = copyFile(source, copy); !copied)
            return platform::failure("the packed list " + name + " could not be copied for the archiver: " +
                                     copied.reason());
        // Taken from the copy, before the archiver runs: the copy has an inode and change time of
        // its own, so the source's identity would never match.
        if (const auto identity = identityOf(copy)) given.emplace_back(name, *identity);
    }

    const int status = runner.runInDirectory(command, place);
    if (status != 0)
        return platform::failure(status < 0 ? std::string("the archiver could not be started")
                                            : "the archiver ended with exit code " + std::to_string(status));
    for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto identity = identityOf(platform::joinHostPath(place, name));
        if (!identity) continue;
        if (name == listLeaf) continue;
        // An archive that was copied in but left untouched is not listed, so installing does not
        // rewrite it. One with the same name but another identity was updated and counts as made.
        bool unchanged = false;
        for (const auto& [givenName, givenIdentity] : given)
            if (givenName == name && same(givenIdentity, *identity)) unchanged = true;
        if (!unchanged) packed.made.push_back(name);
    }
    if (error) return platform::failure("what the archiver made could not be read: " + errorText(error));
    // Looked up after the run: an archiver that moves the list into the archive has removed this
    // copy, not the list itself.
    packed.listLeft = identityOf(listCopy).has_value();
    return packed;
}

platform::Result<> installPackedList(const PackedList& packed, const std::string& listHostPath, bool& inPlace) {
    const std::string listDirectory = hostDirectoryOf(listHostPath);
    // When the pack made nothing the loop is skipped, and the result is success with `inPlace`
    // true.
    inPlace = true;
    for (const std::string& name : packed.made) {
        bool installedAnyway = false;
        const platform::Result<> installed = platform::installCopy(
            platform::joinHostPath(packed.place->path(), name), platform::joinHostPath(listDirectory, name),
            installedAnyway);
        if (installed) continue;
        inPlace = installedAnyway;
        if (installedAnyway)
            return platform::failure("the packed list " + name +
                                     " is in place, but its directory could not be synced: " + installed.reason());
        return platform::failure("the packed list " + name + " could not be put in place: " + installed.reason());
    }
    return {};
}

}  // namespace bw::batch
