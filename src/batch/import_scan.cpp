#include "batch/import_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch/check_scan.h"
#include "filelist/list_bytes.h"
#include "filelist/list_loader.h"
#include "fileops/unlisted_files.h"
#include "platform/dos_path.h"
#include "platform/file_content.h"

namespace bw::batch {

namespace {

// File times have whole seconds on some file systems, and a clock a little
// behind the file server's makes a file just written look a moment younger.
constexpr long long kClockSlack = 2;

void leaveArea(AreaImport& area, LeftReason reason, std::string detail) {
    area.files.clear();
    area.left.push_back(LeftAlone{{}, reason, std::move(detail)});
}

// The directory as an absolute host path ending in '/', or why it cannot be read.
platform::Result<std::string> readableDirectory(const Settings& settings, const AreaRecord& record) {
    if (record.downloadPath.empty()) return platform::failure("The area has no directory");
    const auto host = platform::hostPath(settings.drives, record.downloadPath);
    if (!host) return platform::failure("The drive of " + record.downloadPath + " has no Drive line");
    const std::string directory = host->empty() ? std::string(".") : *host;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return platform::failure("The directory " + record.downloadPath + " (" + directory +
                                 ") cannot be read: " + std::strerror(errno));
    }
    ::close(fd);
    std::error_code error;
    std::string absolute = std::filesystem::absolute(directory, error).lexically_normal().string();
    if (error) absolute = directory;
    if (absolute.empty() || absolute.back() != '/') absolute += '/';
    return absolute;
}

bool sameDirectory(const std::string& a, const std::string& b) {
    const auto x = platform::nodeOf(a.empty() ? "." : a);
    const auto y = platform::nodeOf(b.empty() ? "." : b);
    return x && y && *x == *y;
}

std::string secondsText(long long seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::optional<std::string> listHostOf(const Settings& settings, const AreaRecord& record) {
    return platform::hostPath(settings.drives, listPathOf(record));
}

bool stillSettling(std::time_t lastWrite, const ScanRules& rules) {
    const long long age = static_cast<long long>(rules.now) - static_cast<long long>(lastWrite);
    // A time well ahead of the clock is no write in progress (a file that
    // kept its date from another machine): waiting would leave it for ever.
    return age < rules.settleSeconds && age >= -kClockSlack;
}

void findNewFiles(const Settings& settings, FileTable& table, const ScanRules& rules, AreaImport& area) {
    const AreaRecord& record = area.record;
    const auto directory = readableDirectory(settings, record);
    if (!directory) return leaveArea(area, LeftReason::noDirectory, directory.reason());
    area.directoryHost = *directory;

    const std::string listDos = listPathOf(record);
    const auto listHost = listHostOf(settings, record);
    if (!listHost) return leaveArea(area, LeftReason::unreadable, "The drive of " + listDos + " has no Drive line");
    const ListBytes list = readListBytes(*listHost);
    if (!list.error.empty()) {
        return leaveArea(area, LeftReason::unreadable,
                         "The list " + listDos + " (" + *listHost + ") cannot be read: " + list.error);
    }
    const LoadResult loaded = parseFileList(list.bytes, settings.noDescription, table);
    if (loaded.cut) {
        return leaveArea(area, LeftReason::cut,
                         "The list " + listDos + " does not fit in memory whole (more than " +
                             std::to_string(table.capacity()) +
                             " entries, or a line or description too long); it is not written over");
    }
    fileops::ListedNames listed(table, loaded.count - 1);

    const std::string listName = platform::fileNamePart(*listHost);
    const bool listBeside = sameDirectory(platform::directoryPart(*listHost), *directory);
    int room = table.capacity() - loaded.count;
    const platform::DirectoryIndex found = platform::DirectoryIndex::scan(*directory);
    for (const platform::FileInfo& file : found.files()) {
        if (isBookkeepingName(file.name, listBeside ? std::string_view(listName) : std::string_view(), record.number))
            continue;
        if (listed.contains(file.name)) continue;
        if (!platform::isPlainFileName(file.name)) {
            area.left.push_back({file.name, LeftReason::badName,
                                 "a name with blanks or control characters cannot stand in a list"});
            continue;
        }
        if (stillSettling(file.lastWrite, rules)) {
            const long long age = std::max(0LL, static_cast<long long>(rules.now - file.lastWrite));
            area.left.push_back({file.name, LeftReason::settling,
                                 "modified " + secondsText(age) + " ago; left for the next run"});
            continue;
        }
        listed.add(file.name);
        if (room <= 0) {
            area.left.push_back({file.name, LeftReason::full,
                                 "the list holds " + std::to_string(table.capacity()) + " entries, its most"});
            continue;
        }
        --room;
        NewFile added;
        added.file = file;
        added.hostPath = platform::joinHostPath(*directory, file.name);
        area.files.push_back(std::move(added));
    }
}

}  // namespace bw::batch
