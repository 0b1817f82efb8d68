#pragma once
// The files of every area that may turn out to be copies of each other,
// held in a few bytes each (size, directory, name in one shared block of
// names) until the walk is over: a BBS of 150,000 files costs a few
// megabytes, not a path string and an area name for each. Only the files
// whose size another file shares are then handed to the duplicate finder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/check_findings.h"

namespace bw::batch {

class DuplicatePool {
public:
    // A directory whose files follow, of the area `area`; gives its number.
    std::uint32_t addDirectory(std::string hostDirectory, const AreaRef& area);
    // A file of `size` bytes (above 0) named `name` in that directory.
    void addFile(std::uint32_t directory, std::string_view name, std::int64_t size);

    // A duplicate finding for each group of files with the same contents,
    // the groups in the order of their first file, each file in the order
    // the files were added.
    std::vector<Finding> duplicates() const;

private:
    // Sixteen bytes a file: a name ends where the next file's begins.
    struct File {
        std::int64_t size = 0;
        std::uint32_t directory = 0;
        std::uint32_t nameAt = 0;
    };
    std::string_view nameOf(std::size_t file) const {
        const std::size_t end = file + 1 < files_.size() ? files_[file + 1].nameAt : names_.size();
        return std::string_view(names_).substr(files_[file].nameAt, end - files_[file].nameAt);
    }

    std::vector<std::string> directories_;
    std::vector<AreaRef> areas_;
    std::vector<File> files_;
    std::string names_;
};

}  // namespace bw::batch
