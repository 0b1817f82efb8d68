#pragma once
// The files of every area that may turn out to be copies of each other,
// held in a few bytes each (size, directory, name in one shared block of
// names) until the walk is over: a BBS of 150,000 files costs a few
// megabytes, not a path string and an area name for each. Only the files
// whose size another file shares are then handed to the duplicate finder.
#include <cstdint>
#include <deque>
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
    // the files were added; the files' bytes read on this thread and
    // `threads` more. The files are sorted by size in place to find those
    // whose size another shares, without a copy of every size: once, at
    // the end of the walk.
    std::vector<Finding> duplicates(int threads = 0);

private:
    // Sixteen bytes a file. Names are added in the files' order, so where
    // a name stands (its block, then its place in the block) also tells the
    // order its file was added in.
    struct File {
        std::int64_t size = 0;
        std::uint32_t nameAt = 0;  // block << 16 | offset
        std::uint32_t directory : 24 = 0;
        std::uint32_t nameLength : 8 = 0;  // a host's file name is at most 255 bytes (NAME_MAX)
    };
    static constexpr std::size_t kNameBlock = 1 << 16;
    std::string_view nameOf(const File& file) const {
        return {names_[file.nameAt >> 16].data() + (file.nameAt & 0xFFFF), file.nameLength};
    }

    std::vector<std::string> directories_;
    std::vector<AreaRef> areas_;
    // Both grow in pieces: a vector that doubles would hold its old and its
    // new buffer at once, megabytes on a big BBS.
    std::deque<File> files_;
    std::vector<std::string> names_;  // blocks of kNameBlock bytes at the most
};

}  // namespace bw::batch
