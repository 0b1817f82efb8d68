#include "batch/duplicate_pool.h"

#include <algorithm>
#include <numeric>

#include "batch/duplicate_finder.h"
#include "platform/dos_path.h"

namespace bw::batch {

std::uint32_t DuplicatePool::addDirectory(std::string hostDirectory, const AreaRef& area) {
    directories_.push_back(std::move(hostDirectory));
    areas_.push_back(area);
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

void DuplicatePool::addFile(std::uint32_t directory, std::string_view name, std::int64_t size) {
    files_.push_back(File{size, directory, static_cast<std::uint32_t>(names_.size())});
    names_.append(name);
}

std::vector<Finding> DuplicatePool::duplicates() const {
    // The sizes that more than one file has, found without a path for any.
    std::vector<std::int64_t> sizes;
    sizes.reserve(files_.size());
    for (const File& file : files_) sizes.push_back(file.size);
    std::sort(sizes.begin(), sizes.end());
    std::vector<std::int64_t> shared;
    for (std::size_t k = 1; k < sizes.size(); ++k) {
        if (sizes[k] == sizes[k - 1] && (shared.empty() || shared.back() != sizes[k])) shared.push_back(sizes[k]);
    }
    std::vector<std::int64_t>().swap(sizes);

    // Those files alone, in the order they were added.
    std::vector<DuplicateCandidate> candidates;
    std::vector<std::size_t> fileOf;
    for (std::size_t k = 0; k < files_.size(); ++k) {
        const File& file = files_[k];
        if (!std::binary_search(shared.begin(), shared.end(), file.size)) continue;
        candidates.push_back(
            DuplicateCandidate{platform::joinHostPath(directories_[file.directory], nameOf(k)), file.size});
        fileOf.push_back(k);
    }

    std::vector<Finding> findings;
    for (const std::vector<std::size_t>& group : findDuplicateGroups(candidates)) {
        Finding finding;
        finding.kind = FindingKind::duplicate;
        finding.size = candidates[group.front()].size;
        for (std::size_t index : group) {
            const File& file = files_[fileOf[index]];
            finding.files.push_back(DuplicateFile{areas_[file.directory], std::string(nameOf(fileOf[index]))});
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

}  // namespace bw::batch
