#pragma once
// hostPath() for a run that resolves many paths below the same directories
// (the command-line mode walks every area): each host directory is read at
// most once and its listing, folded for case, is kept for the resolver's
// lifetime, so resolving N areas below C:\FILES reads C:\FILES once, not N
// times. The listings are not watched: a resolver belongs to one pass over
// the areas, not to an interactive session where files come and go.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_path.h"

namespace bw::platform {

class PathResolver {
public:
    explicit PathResolver(const DriveTable& drives) : drives_(drives) {}

    // As hostPath(drives, path).
    std::optional<std::string> hostPath(std::string_view path);

    const DriveTable& drives() const { return drives_; }

private:
    struct Listing {
        bool readable = false;
        // Folded name and the host's spelling, sorted by both: the first of a
        // run of equal folded names is the smallest spelling.
        std::vector<std::pair<std::string, std::string>> names;
    };

    std::optional<std::string> lookup(const std::string& directory, const std::string& component);
    const Listing& listingOf(const std::string& directory);

    const DriveTable& drives_;
    std::unordered_map<std::string, Listing> listings_;
};

}  // namespace bw::platform
