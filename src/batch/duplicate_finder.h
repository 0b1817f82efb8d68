#pragma once
// Files with the same contents among many: by size first (nothing is read
// of a file whose size no other file has), then a fast hash of the contents
// where more than two share a size, and a byte-for-byte comparison before
// anything is called a duplicate. One file reached under two names (a hard
// link, or one directory shared by two areas) is no duplicate of itself.
#include <cstdint>
#include <string>
#include <vector>

namespace bw::batch {

struct DuplicateCandidate {
    std::string hostPath;
    std::int64_t size = 0;
};

// Groups of indexes into `candidates`, each of two or more files with the
// same contents, each in candidate order, the groups in the order of their
// first file. Files that cannot be read are left out. The sizes are shared
// out among this thread and `threads` more: the groups are the same.
std::vector<std::vector<std::size_t>> findDuplicateGroups(const std::vector<DuplicateCandidate>& candidates,
                                                          int threads = 0);

}  // namespace bw::batch
