/*
 * Finds the files in an area's directory that its list does not name and that are ready to be
 * added. findNewFiles first makes sure that the directory and the whole list can be read, and
 * gives up the area through leaveArea if not. It then takes the unlisted names in sorted order and
 * puts each into `files`, puts it into `left` with a reason, or passes over it in silence. The
 * table serves as room for the parsed list, and the set of listed names grows with each upload
 * accepted. The descriptions are not made here; `entry` stays at its defaults.
 */
#include "batch/import_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch/check_scan.h"
#include "filelist/list_bytes.h"
#include "filelist/list_loader.h"
#include "fileops/unlisted_files.h"
#include "platform/dos_path.h"
#include "platform/atomic_file.h"
#include "platform/file_content.h"
#include "platform/files.h"

namespace bw::batch {

namespace {

// File times have whole seconds on some file systems, and a clock a little
// behind the file server's makes a file just written look a moment younger.
constexpr long long kClockSlack = 2;

// The empty name marks the entry as one for the whole area. Emptying `files` keeps an area that is
// given up from gaining anything.
void leaveArea(AreaImport& area, LeftReason reason, std::string detail) {
    area.files.clear();
    area.left.push_back(LeftAlone{{}, reason, std::move(detail)});
}

// The directory as an absolute host path ending in '/', or why it cannot be read.
platform::Result<std::string> readableDirectory(const Settings& settings, const AreaRecord& record) {
    if (record.downloadPath.empty()) return platform::failure("The area has no directory");
    const auto host = platform::hostPath(settings.drives, record.downloadPath);
    if (!host) return platform::failure("The drive of " + record.downloadPath + " has no Drive line");
    // An empty host path means the current directory, but open() would refuse an empty string.
    const std::string directory = host->empty() ? std::string(".") : *host;
    // Opened only as a test: O_DIRECTORY makes open() fail on anything that is not a directory,
    // and the failure's errno explains why in the message.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return platform::failure("The directory " + record.downloadPath + " (" + directory +
                                 ") cannot be read: " + std::strerror(errno));
    }
    ::close(fd);
    std::error_code error;
    std::string absolute = std::filesystem::absolute(directory, error).lexically_normal().string();
    // If no absolute form can be had, the path is used as it was given. The slash is then added
    // where it is absent, so /srv/up becomes /srv/up/.
    if (error) absolute = directory;
    if (absolute.empty() || absolute.back() != '/') absolute += '/';
    return absolute;
}

bool sameDirectory(const std::string& a, const std::string& b) {
    // Compares the nodes on disk and not the spelling, so two different paths to one directory
    // count as the same. If either node cannot be had, the answer is no.
    const auto x = platform::nodeOf(a.empty() ? "." : a);
    const auto y = platform::nodeOf(b.empty() ? "." : b);
    return x && y && *x == *y;
}

std::string secondsText(long long seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The upper-case form is kept beside the name so that the sort does not have to make it again for
// each comparison.
struct UnlistedName {
    std::string name;
    std::string folded;
};

struct UnlistedNames {
    std::vector<UnlistedName> names;  // in the order of their upper-case names
    std::vector<std::string> temporaries;  // the program's own unfinished files' names there
};

// The names in the directory that the list does not name, without a stat
// for any of them: when nothing is new the directory costs one read. What
// can be no ordinary file by its type in the listing is left out.
platform::Result<> readUnlistedNames(const std::string& directory, const fileops::ListedNames& listed,
                                     UnlistedNames& out) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return platform::failure(std::strerror(errno));
    for (;;) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call. It is also saved before closedir(), which may change
        // it.
        errno = 0;
        const dirent* item = ::readdir(dir);
        if (item == nullptr) {
            const int error = errno;
            ::closedir(dir);
            if (error != 0) return platform::failure(std::strerror(error));
            break;
        }
        const std::string_view name = item->d_name;
        if (name.empty() || name.front() == '.') {
            // Names with a leading dot are not taken as uploads; those among them that are the
            // program's own temporary names are handed back to the caller.
            if (platform::isTemporaryName(name)) out.temporaries.emplace_back(name);
            continue;
        }
        // Some file systems give no type, and a link may lead to an ordinary file, so both stay in
        // and the stat in findNewFiles decides.
        if (item->d_type != DT_REG && item->d_type != DT_LNK && item->d_type != DT_UNKNOWN) continue;
        if (listed.contains(name)) continue;
        out.names.push_back({std::string(name), platform::upperAscii(name)});
    }
    std::sort(out.names.begin(), out.names.end(), [](const UnlistedName& a, const UnlistedName& b) {
        // Names that differ only in case are ordered by their bytes, so README.TXT comes before
        // readme.txt whatever order the directory gave. findNewFiles relies on a fixed order when
        // it takes the first.
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    return {};
}

}  // namespace

std::optional<std::string> listHostOf(const Settings& settings, const AreaRecord& record) {
    return platform::hostPath(settings.drives, listPathOf(record));
}

bool stillSettling(std::time_t lastWrite, const ScanRules& rules) {
    // With 60 seconds to settle, an age of 59 still waits and 60 does not. A file dated 2 seconds
    // ahead has age -2 and waits; at -3 it is taken at once.
    const long long age = static_cast<long long>(rules.now) - static_cast<long long>(lastWrite);
    // A time well ahead of the clock is no write in progress (a file that
    // kept its date from another machine): waiting would leave it for ever.
    return age < rules.settleSeconds && age >= -kClockSlack;
}

void findNewFiles(const Settings& settings, FileTable& table, const ScanRules& rules, AreaImport& area) {
    const AreaRecord& record = area.record;
    const auto directory = readableDirectory(settings, record);
    if (!directory) return leaveArea(area, LeftReason::NoDirectory, directory.reason());
    area.directoryHost = *directory;

    const std::string listDos = listPathOf(record);
    const auto listHost = listHostOf(settings, record);
    if (!listHost) return leaveArea(area, LeftReason::Unreadable, "The drive of " + listDos + " has no Drive line");
    const auto listBytes = readListBytes(*listHost);
    if (!listBytes) {
        return leaveArea(area, LeftReason::Unreadable,
                         "The list " + listDos + " (" + *listHost + ") cannot be read: " + listBytes.reason());
    }
    const ListBytes& list = *listBytes;
    const LoadResult loaded = parseFileList(list.bytes, settings.noDescription, table);
    if (loaded.cut) {
        return leaveArea(area, LeftReason::Cut,
                         "The list " + listDos + " does not fit in memory whole (more than " +
                             std::to_string(table.capacity()) +
                             " entries, or a line or description too long); it is not written over");
    }
    fileops::ListedNames listed(table, loaded.count - 1);

    const std::string listName = platform::fileNamePart(*listHost);
    // Decides whether the list's own file can turn up among the names read. If the list lies
    // elsewhere, a file of the same name here is not held back on its account.
    const bool listBeside = sameDirectory(platform::directoryPart(*listHost), *directory);
    if (!listBeside) area.listDirectoryHost = platform::directoryPart(*listHost);
    UnlistedNames unlisted;
    if (const platform::Result<> read = readUnlistedNames(*directory, listed, unlisted); !read) {
        return leaveArea(area, LeftReason::NoDirectory,
                         "The directory " + record.downloadPath + " (" + *directory +
                             ") cannot be read to its end: " + read.reason());
    }
    area.temporaries = std::move(unlisted.temporaries);

    int room = table.capacity() - loaded.count;
    for (const UnlistedName& candidate : unlisted.names) {
        const std::string& name = candidate.name;
        if (isBookkeepingName(name, listBeside ? std::string_view(listName) : std::string_view(), record.number))
            continue;
        // Two spellings of one name in the directory: the first is the upload.
        if (listed.contains(name)) continue;
        const std::string path = platform::joinHostPath(*directory, name);
        struct stat st;
        // stat() follows links, so a link to an ordinary file passes as that file, while a
        // directory or a link to one is passed over below without a word.
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;  // gone since the directory was read
            area.left.push_back({name, LeftReason::Unreadable, "cannot be examined: " + std::string(std::strerror(errno))});
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        if (!platform::isPlainFileName(name)) {
            area.left.push_back({name, LeftReason::BadName,
                                 "a name with blanks or control characters cannot stand in a list"});
            continue;
        }
        if (stillSettling(st.st_mtime, rules)) {
            // A file dated a second ahead of the clock has age -1 and may still be settling; it is
            // reported as modified 0 seconds ago.
            const long long age = std::max(0LL, static_cast<long long>(rules.now - st.st_mtime));
            area.left.push_back({name, LeftReason::Settling,
                                 "modified " + secondsText(age) + " ago; left for the next run"});
            continue;
        }
        // Noted before the room is checked, so a second spelling of a name that found no room is
        // not reported as well.
        listed.add(name);
        if (room <= 0) {
            area.left.push_back({name, LeftReason::Full,
                                 "the list holds " + std::to_string(table.capacity()) + " entries, its most"});
            continue;
        }
        // Counts down the free places: with one left, the first upload takes it and each later one
        // is reported as Full, since the loop goes on to the last name.
        --room;
        NewFile added;
        added.file.name = name;
        added.file.size = static_cast<std::int64_t>(st.st_size);
        added.file.lastWrite = st.st_mtime;
        added.file.fatDate = platform::fatDateOf(st.st_mtime);
        added.hostPath = path;
        area.files.push_back(std::move(added));
    }
}

}  // namespace bw::batch
