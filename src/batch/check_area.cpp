#include "batch/check_area.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "filelist/list_grammar.h"
#include "filelist/list_loader.h"
#include "platform/archive_reader.h"
#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/files.h"

namespace bw::batch {
namespace {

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
        if (lineKind(line.text) != LineKind::File || line.text.empty()) continue;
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
enum class Presence { Absent, Present, Unknown };
Presence presenceOf(const std::string& hostPath, std::string& reason) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            reason = "it is a directory";
            return Presence::Unknown;
        }
        return Presence::Present;
    }
    if (errno == ENOENT || errno == ENOTDIR) return Presence::Absent;
    reason = std::strerror(errno);
    return Presence::Unknown;
}

bool sameDirectory(const std::string& listHost, const std::string& directory,
                   const platform::FileNode& directoryIdentity) {
    const std::string listDirectory = platform::directoryPart(listHost);
    if (!listDirectory.empty() && !directory.empty() &&
        withoutTrailingSlashes(listDirectory) == withoutTrailingSlashes(directory))
        return true;
    const auto a = platform::nodeOf(listDirectory.empty() ? "." : listDirectory);
    return a && *a == directoryIdentity;
}

// The list's host path. Its directory comes through the run's resolver,
// which reads each directory above the areas once for all of them; the
// list's own name is looked up in its directory as any path's is (that
// directory's listing is not kept: it is an area's own).
std::optional<std::string> listHostPath(platform::PathResolver& paths, const std::string& listDos) {
    const std::string folder = platform::directoryPart(listDos);
    const std::string name = platform::fileNamePart(listDos);
    if (folder.empty() || name.empty()) return platform::hostPath(paths.drives(), listDos);
    const auto host = paths.hostPath(folder);
    if (!host) return std::nullopt;
    return platform::hostPath(paths.drives(), platform::joinHostPath(*host, name));
}

// An area's findings as they are made.
class Findings {
public:
    Findings(std::vector<Finding>& findings, AreaRef area) : findings_(findings), area_(std::move(area)) {}

    void add(FindingKind kind, std::string name, std::string path, std::string reason,
             const std::optional<std::string>& hostPath = std::nullopt) {
        Finding finding;
        finding.kind = kind;
        finding.area = area_;
        finding.name = std::move(name);
        finding.path = std::move(path);
        finding.reason = std::move(reason);
        finding.hostPath = hostPath.value_or("");
        findings_.push_back(std::move(finding));
    }

private:
    std::vector<Finding>& findings_;
    const AreaRef area_;
};

}  // namespace

void AreaCheck::clear() {
    summary = AreaSummary{};
    findings.clear();
    temporaries = 0;
    node.reset();
    directory.clear();
    candidateNames.clear();
    candidates.clear();
}

std::size_t AreaCheck::heldBytes() const {
    std::size_t bytes = findings.capacity() * sizeof(Finding) + candidateNames.capacity() +
                        candidates.capacity() * sizeof(Candidate);
    for (const Finding& finding : findings)
        bytes += finding.name.capacity() + finding.path.capacity() + finding.hostPath.capacity() +
                 finding.reason.capacity() + finding.area.name.capacity();
    return bytes;
}

int checkArea(platform::PathResolver& paths, const Settings& settings, const CheckOptions& options,
              const AreaRecord& area, FileTable& table, AreaCheck& into) {
    into.clear();
    AreaSummary& summary = into.summary;
    summary.area = AreaRef{0, area.number, area.name};
    Findings found(into.findings, summary.area);

    const std::string listDos = listPathOf(area);
    const auto directory =
        area.downloadPath.empty() ? std::optional<std::string>(".") : paths.hostPath(area.downloadPath);
    const auto node = directory ? directoryNode(directory->empty() ? "." : *directory) : std::nullopt;
    const bool haveDirectory = node.has_value();
    if (!haveDirectory) found.add(FindingKind::NoDirectory, {}, area.downloadPath, {}, directory);

    std::string text;
    bool haveList = false;
    bool pastBound = false;
    const auto listHost = listHostPath(paths, listDos);
    std::string reason;
    const Presence presence = listHost ? presenceOf(*listHost, reason) : Presence::Absent;
    if (presence == Presence::Absent) {
        found.add(FindingKind::NoList, {}, listDos, {}, listHost);
    } else if (presence == Presence::Unknown) {
        found.add(FindingKind::UnreadableList, {}, listDos, reason, listHost);
    } else if (auto read = platform::readFileStart(*listHost, kMostListBytes, pastBound); !read) {
        found.add(FindingKind::UnreadableList, {}, listDos, read.reason(), listHost);
    } else {
        text = std::move(*read);
        haveList = true;
    }
    // Only as much as any list that loads whole is read: a longer one
    // (a sparse file of gigabytes) is a cut list, told, and its start checked.
    if (pastBound) {
        found.add(FindingKind::CutList, {}, listDos,
                  "it is longer than " + std::to_string(kMostListBytes / (1024 * 1024)) +
                      " MB, more than any list that loads whole",
                  listHost);
    }

    // Each thread keeps its scratch for the next area it checks: one the
    // size of the largest directory and list it has seen, allocated once.
    thread_local platform::DirectoryIndex index;
    thread_local std::vector<bool> listed;
    if (haveDirectory) {
        index.rescan(directory->empty() ? std::string(".") : *directory);
    } else {
        index.clear();
    }
    const std::vector<platform::FileInfo>& files = index.files();
    listed.assign(files.size(), false);
    auto markListed = [&](std::string_view name) {
        if (const platform::FileInfo* info = index.find(name)) listed[static_cast<std::size_t>(info - files.data())] = true;
    };

    int loadedEntries = 0;
    if (haveList) {
        const LoadResult loaded = parseFileList(text, settings.noDescription, table);
        loadedEntries = loaded.count;
        if (loaded.cut && !pastBound) {
            const int entries = countEntries(text);
            const std::string what = entries > loaded.count
                                         ? "the list holds " + std::to_string(entries) + " entries; " +
                                               std::to_string(loaded.count) + " are loaded"
                                         : "a description is longer than 1535 characters";
            found.add(FindingKind::CutList, {}, listDos, what, listHost);
        }
        for (int position = 0; position < loaded.count; ++position) {
            const FileRecord& entry = table[position];
            if (entry.comment() || entry.name.empty()) continue;
            ++summary.listed;
            if (!platform::isPlainFileName(entry.name)) {
                found.add(FindingKind::BadName, entry.name, {}, {});
                continue;
            }
            const platform::FileInfo* info = index.find(entry.name);
            if (info != nullptr) {
                listed[static_cast<std::size_t>(info - files.data())] = true;
            } else if (haveDirectory) {
                found.add(FindingKind::Missing, entry.name, {}, {});
            }
        }
        // Files named past the cut are neither unlisted nor reported.
        if (loaded.cut) forEachListedName(text, markListed);
    }
    std::string().swap(text);

    const std::string listName = platform::fileNamePart(listDos);
    const bool listBeside = listHost && haveDirectory && sameDirectory(*listHost, *directory, *node);
    if (haveDirectory) {
        into.node = node;
        into.directory = *directory;
        into.candidates.reserve(files.size());
    }
    // An unreadable list names files nobody can tell; a missing one names
    // none; one read only in part may name any beyond.
    const bool namesKnown = (haveList && !pastBound) || presence == Presence::Absent;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const platform::FileInfo& file = files[k];
        if (isBookkeepingName(file.name, listBeside ? std::string_view(listName) : std::string_view(), area.number))
            continue;
        ++summary.onDisk;
        if (!listed[k] && namesKnown) found.add(FindingKind::Unlisted, file.name, {}, {});
        if (file.size == 0) {
            found.add(FindingKind::Empty, file.name, {}, {});
        } else if (haveDirectory) {
            into.candidateNames.append(file.name);
            into.candidates.push_back({static_cast<std::uint32_t>(file.name.size()), file.size});
        }
        if (!options.archives || file.size == 0) continue;
        const std::string path = platform::joinHostPath(*directory, file.name);
        if (looksLikeArchive(path, file.name)) {
            const auto listing = platform::listArchive(path, platform::ArchiveCheck::Contents);
            if (!listing) found.add(FindingKind::BadArchive, file.name, {}, listing.reason());
        }
    }
    // What an interrupted save or copy left is named (FileList removes it);
    // the walk keeps these for the first area of the directory alone.
    if (haveDirectory) {
        for (const std::string& name : platform::strandedTemporaries(directory->empty() ? "." : *directory)) {
            found.add(FindingKind::Temporary, name, {}, {});
            ++into.temporaries;
        }
    }
    return loadedEntries;
}

}  // namespace bw::batch
