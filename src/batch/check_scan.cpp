#include "batch/check_scan.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "batch/duplicate_pool.h"
#include "bbs/area_record.h"
#include "filelist/list_grammar.h"
#include "filelist/list_loader.h"
#include "platform/archive_reader.h"
#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/file_content.h"
#include "platform/files.h"
#include "platform/path_resolver.h"

namespace bw::batch {
namespace {

bool passesFilters(const AreaRecord& area, const CheckOptions& options) {
    if (!options.groups.contains(area.group)) return false;
    return area.cdRom() ? options.listCdAreas : options.listOtherAreas;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && platform::equalsIgnoreCase(text.substr(text.size() - end.size()), end);
}

// The names of a file's kinds that the program reads itself; ARJ is arj's.
bool looksLikeArchive(const std::string& hostPath, std::string_view name) {
    for (std::string_view extension : {".ZIP", ".LZH", ".LHA", ".RAR", ".7Z", ".CAB"}) {
        if (endsWithIgnoringCase(name, extension)) return true;
    }
    std::string leading(16, '\0');
    const platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return false;
    leading.resize(std::fread(leading.data(), 1, leading.size(), file.get()));
    return platform::looksLikeReadableArchive(leading);
}

// Every file line's name in the list's text, for the part of a cut list that
// the loader leaves unread.
template <typename OnName>
void forEachListedName(std::string_view text, OnName onName) {
    ListLines lines(text);
    for (ListLine line; lines.next(line);) {
        if (lineKind(line.text) != LineKind::file || line.text.empty()) continue;
        onName(fileLineName(line.text));
    }
}

// The directory's identity, when it is one.
std::optional<platform::FileNode> directoryNode(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return platform::FileNode{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Whether a list exists at all; "cannot tell" is no answer of absence.
enum class Presence { absent, present, unknown };
Presence presenceOf(const std::string& hostPath, std::string& reason) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            reason = "it is a directory";
            return Presence::unknown;
        }
        return Presence::present;
    }
    if (errno == ENOENT || errno == ENOTDIR) return Presence::absent;
    reason = std::strerror(errno);
    return Presence::unknown;
}

class AreaChecker {
public:
    AreaChecker(Environment& env, const CheckOptions& options, CheckReport& report)
        : env_(env), options_(options), report_(report), paths_(env.settings.drives) {}

    void check(const AreaRecord& area, int record) {
        AreaSummary summary;
        summary.area = AreaRef{record, area.number, area.name};
        const std::size_t before = report_.findings.size();

        const std::string listDos = listPathOf(area);
        const auto directory =
            area.downloadPath.empty() ? std::optional<std::string>(".") : paths_.hostPath(area.downloadPath);
        const auto node = directory ? directoryNode(directory->empty() ? "." : *directory) : std::nullopt;
        const bool haveDirectory = node.has_value();
        if (!haveDirectory) add(FindingKind::noDirectory, summary.area, {}, area.downloadPath, {}, directory);

        std::string text;
        bool haveList = false;
        bool pastBound = false;
        const auto listHost = listHostPath(listDos);
        std::string reason;
        const Presence presence = listHost ? presenceOf(*listHost, reason) : Presence::absent;
        if (presence == Presence::absent) {
            add(FindingKind::noList, summary.area, {}, listDos, {}, listHost);
        } else if (presence == Presence::unknown) {
            add(FindingKind::unreadableList, summary.area, {}, listDos, reason, listHost);
        } else if (auto read = platform::readFileStart(*listHost, kMostListBytes, pastBound); !read) {
            add(FindingKind::unreadableList, summary.area, {}, listDos, read.reason(), listHost);
        } else {
            text = std::move(*read);
            haveList = true;
        }
        // Only as much as any list that loads whole is read: a longer one
        // (a sparse file of gigabytes) is a cut list, told, and its start checked.
        if (pastBound) {
            add(FindingKind::cutList, summary.area, {}, listDos,
                "it is longer than " + std::to_string(kMostListBytes / (1024 * 1024)) +
                    " MB, more than any list that loads whole",
                listHost);
        }

        if (haveDirectory) {
            index_.rescan(directory->empty() ? std::string(".") : *directory);
        } else {
            index_.clear();
        }
        const std::vector<platform::FileInfo>& files = index_.files();
        listed_.assign(files.size(), false);
        auto markListed = [&](std::string_view name) {
            if (const platform::FileInfo* info = index_.find(name)) listed_[static_cast<std::size_t>(info - files.data())] = true;
        };

        if (haveList) {
            const LoadResult loaded = parseFileList(text, env_.settings.noDescription, env_.table);
            if (loaded.cut && !pastBound) {
                const int entries = countEntries(text);
                const std::string what = entries > loaded.count
                                             ? "the list holds " + std::to_string(entries) + " entries; " +
                                                   std::to_string(loaded.count) + " are loaded"
                                             : "a description is longer than 1535 characters";
                add(FindingKind::cutList, summary.area, {}, listDos, what, listHost);
            }
            for (int position = 0; position < loaded.count; ++position) {
                const FileRecord& entry = env_.table[position];
                if (entry.comment() || entry.name.empty()) continue;
                ++summary.listed;
                if (!platform::isPlainFileName(entry.name)) {
                    add(FindingKind::badName, summary.area, entry.name, {}, {});
                    continue;
                }
                const platform::FileInfo* info = index_.find(entry.name);
                if (info != nullptr) {
                    listed_[static_cast<std::size_t>(info - files.data())] = true;
                } else if (haveDirectory) {
                    add(FindingKind::missing, summary.area, entry.name, {}, {});
                }
            }
            // Files named past the cut are neither unlisted nor reported.
            if (loaded.cut) forEachListedName(text, markListed);
        }

        const std::string listName = platform::fileNamePart(listDos);
        const bool listBeside = listHost && haveDirectory && sameDirectory(*listHost, *directory, *node);
        const bool newDirectory = haveDirectory && directories_.insert({node->device, node->inode}).second;
        const std::uint32_t pooled =
            newDirectory ? duplicates_.addDirectory(*directory, summary.area) : std::uint32_t{0};
        // An unreadable list names files nobody can tell; a missing one names
        // none; one read only in part may name any beyond.
        const bool namesKnown = (haveList && !pastBound) || presence == Presence::absent;
        for (std::size_t k = 0; k < files.size(); ++k) {
            const platform::FileInfo& file = files[k];
            if (isBookkeepingName(file.name, listBeside ? std::string_view(listName) : std::string_view(), area.number))
                continue;
            ++summary.onDisk;
            if (!listed_[k] && namesKnown) add(FindingKind::unlisted, summary.area, file.name, {}, {});
            if (file.size == 0) {
                add(FindingKind::empty, summary.area, file.name, {}, {});
            } else if (newDirectory) {
                duplicates_.addFile(pooled, file.name, file.size);
            }
            if (!options_.archives || file.size == 0) continue;
            const std::string path = platform::joinHostPath(*directory, file.name);
            if (looksLikeArchive(path, file.name)) {
                const platform::ArchiveListing listing = platform::listArchive(path, platform::ArchiveCheck::contents);
                if (!listing.opened) add(FindingKind::badArchive, summary.area, file.name, {}, listing.error);
            }
        }
        // What an interrupted save or copy left is named (FileList removes it).
        if (haveDirectory && newDirectory) {
            for (const std::string& name : platform::strandedTemporaries(directory->empty() ? "." : *directory))
                add(FindingKind::temporary, summary.area, name, {}, {});
        }
        summary.findings = static_cast<int>(report_.findings.size() - before);
        report_.areas.push_back(std::move(summary));
    }

    void reportDuplicates() {
        for (Finding& finding : duplicates_.duplicates()) report_.findings.push_back(std::move(finding));
    }

private:
    void add(FindingKind kind, const AreaRef& area, std::string name, std::string path, std::string reason,
             const std::optional<std::string>& hostPath = std::nullopt) {
        Finding finding;
        finding.kind = kind;
        finding.area = area;
        finding.name = std::move(name);
        finding.path = std::move(path);
        finding.reason = std::move(reason);
        finding.hostPath = hostPath.value_or("");
        report_.findings.push_back(std::move(finding));
    }

    // The list's host path. Its directory comes through the run's resolver,
    // which reads each directory above the areas once for all of them;
    // the list's own name is looked up in its directory as any path's is
    // (that directory's listing is not kept: it is an area's own).
    std::optional<std::string> listHostPath(const std::string& listDos) {
        const std::string folder = platform::directoryPart(listDos);
        const std::string name = platform::fileNamePart(listDos);
        if (folder.empty() || name.empty()) return platform::hostPath(env_.settings.drives, listDos);
        const auto host = paths_.hostPath(folder);
        if (!host) return std::nullopt;
        return platform::hostPath(env_.settings.drives, platform::joinHostPath(*host, name));
    }

    static bool sameDirectory(const std::string& listHost, const std::string& directory,
                              const platform::FileNode& directoryIdentity) {
        const std::string listDirectory = platform::directoryPart(listHost);
        if (!listDirectory.empty() && !directory.empty() &&
            withoutTrailingSlashes(listDirectory) == withoutTrailingSlashes(directory))
            return true;
        const auto a = platform::nodeOf(listDirectory.empty() ? "." : listDirectory);
        return a && *a == directoryIdentity;
    }

    Environment& env_;
    const CheckOptions& options_;
    CheckReport& report_;
    // The directories above the areas, read once for the whole walk.
    platform::PathResolver paths_;
    platform::DirectoryIndex index_;
    std::vector<bool> listed_;
    DuplicatePool duplicates_;
    // Two areas may share a directory; its files are candidates once.
    std::set<std::pair<std::uint64_t, std::uint64_t>> directories_;
};

}  // namespace

bool isBookkeepingName(std::string_view hostName, std::string_view listName, int areaNumber) {
    if (hostName.empty() || hostName.front() == '.') return true;
    for (std::string_view own : {"FILES.BBS", "FILES.BAK", "FILES.REC"}) {
        if (platform::equalsIgnoreCase(hostName, own)) return true;
    }
    if (!listName.empty() && platform::equalsIgnoreCase(hostName, listName)) return true;
    // A list with its own path keeps its backup and its recovery file as FA<number>.BAK and .REC.
    const std::string fa = "FA" + std::to_string(areaNumber);
    if (platform::equalsIgnoreCase(hostName, fa + ".BAK") || platform::equalsIgnoreCase(hostName, fa + ".REC"))
        return true;
    // An unfinished file of the program's own: NAME.bw-XXXXXX.
    const std::size_t mark = hostName.rfind(".bw-");
    return mark != std::string_view::npos && hostName.size() - mark == 10;
}

std::optional<CheckReport> checkAreas(Environment& env, const CheckOptions& options, const CheckProgress& progress) {
    AreaFile areas(BbsLocation{env.settings.drives, env.settings.bbsDirectory});
    if (!areas.isOpen()) return std::nullopt;
    CheckReport report;
    report.areasInFile = areas.count();
    std::vector<int> chosen;
    for (int position = 1; position <= areas.count(); ++position) {
        if (passesFilters(areas.read(position), options)) chosen.push_back(position);
    }
    AreaChecker checker(env, options, report);
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        if (progress) progress(static_cast<int>(n + 1), static_cast<int>(chosen.size()));
        checker.check(areas.read(chosen[n]), chosen[n]);
    }
    checker.reportDuplicates();
    return report;
}

}  // namespace bw::batch
