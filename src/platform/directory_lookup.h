#pragma once
// Names looked up in one directory as DirectoryIndex::find does (ordinary,
// non-hidden files; the exact spelling first, then without regard to case,
// the smallest spelling winning), at the cost of one stat per name where the
// host spells names as they are asked for. The directory's names (no stats)
// are read the first time a spelling is not found; once that listing has
// shown another spelling to be the host's, names are looked up in it before
// their stat. Meant for one pass over a directory, such as one load of a
// list: the listing is not watched for changes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace bw::platform {

class DirectoryLookup {
public:
    DirectoryLookup() = default;
    ~DirectoryLookup();
    DirectoryLookup(const DirectoryLookup&) = delete;
    DirectoryLookup& operator=(const DirectoryLookup&) = delete;

    // Starts on `hostDirectory` (empty: the current one). False when it
    // cannot be opened; every find then fails.
    bool open(const std::string& hostDirectory);
    void close();

    // The file by that name, with the host's spelling; nullopt when there is
    // none or the name is no plain file name.
    std::optional<FileInfo> find(std::string_view name);

private:
    bool statAt(const std::string& name, FileInfo& info) const;
    void readListing();

    int fd_ = -1;
    bool listed_ = false;
    bool listingFirst_ = false;
    // Folded name and the host's spelling, sorted by both.
    std::vector<std::pair<std::string, std::string>> names_;
    std::string scratch_;
};

}  // namespace bw::platform
