/*
 * Gathers files as small records during a walk, then turns those with identical contents into
 * findings. The caller registers a directory first and passes the number it gets back with each
 * file, since that number indexes both the path and the area. The closing call sorts the records
 * by size, keeps the runs of equal size, restores the order of adding, and only then builds full
 * paths for the byte comparison.
 */
#include "batch/duplicate_pool.h"

#include <algorithm>

#include "batch/duplicate_finder.h"
#include "platform/dos_path.h"

namespace bw::batch {

std::uint32_t DuplicatePool::addDirectory(std::string hostDirectory, const AreaRef& area) {
    directories_.push_back(std::move(hostDirectory));
    areas_.push_back(area);
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

void DuplicatePool::addFile(std::uint32_t directory, std::string_view name, std::int64_t size) {
    File file;
    file.size = size;
    file.directory = directory;
    // The length field has eight bits, so 255 is the most it can hold.
    file.nameLength = static_cast<std::uint32_t>(std::min<std::size_t>(name.size(), 255));
    // A name never straddles two blocks, because nameOf returns it as one contiguous view.
    if (names_.empty() || names_.back().size() + file.nameLength > kNameBlock) {
        names_.emplace_back();
        names_.back().reserve(kNameBlock);
    }
    // The third block (index 2) at offset 300 gives 2 * 65536 + 300 = 131372; nameOf splits it
    // again with a shift and a mask.
    file.nameAt = static_cast<std::uint32_t>((names_.size() - 1) << 16 | names_.back().size());
    names_.back().append(name.substr(0, file.nameLength));
    files_.push_back(file);
}

std::vector<Finding> DuplicatePool::duplicates(int threads) {
    // The files whose size another file has, found without a path for any.
    std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
        return a.size != b.size ? a.size < b.size : a.nameAt < b.nameAt;
    });
    std::vector<File> shared;
    for (std::size_t start = 0; start < files_.size();) {
        std::size_t end = start + 1;
        while (end < files_.size() && files_[end].size == files_[start].size) ++end;
        // With sizes 10, 10, 20 the run 0 to 2 is copied and the lone 20 is dropped.
        if (end - start >= 2) shared.insert(shared.end(), files_.begin() + static_cast<std::ptrdiff_t>(start),
                                            files_.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    // Swapping with an empty deque gives the records' memory back before the path strings are
    // built. The pool then holds no files, so a second call would find nothing.
    std::deque<File>().swap(files_);
    // Those files alone, in the order they were added.
    std::sort(shared.begin(), shared.end(), [](const File& a, const File& b) { return a.nameAt < b.nameAt; });
    std::vector<DuplicateCandidate> candidates;
    candidates.reserve(shared.size());
    // Candidate i is built from shared[i]; the group indexes below rely on that to get back to a
    // file's area and name.
    for (const File& file : shared)
        candidates.push_back(DuplicateCandidate{platform::joinHostPath(directories_[file.directory], nameOf(file)), file.size});

    std::vector<Finding> findings;
    for (const std::vector<std::size_t>& group : findDuplicateGroups(candidates, threads)) {
        Finding finding;
        finding.kind = FindingKind::Duplicate;
        finding.size = candidates[group.front()].size;
        for (std::size_t index : group) {
            const File& file = shared[index];
            finding.files.push_back(DuplicateFile{areas_[file.directory], std::string(nameOf(file))});
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

}  // namespace bw::batch
