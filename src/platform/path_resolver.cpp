#include "platform/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace bw::platform {

std::optional<std::string> PathResolver::hostPath(std::string_view path) {
    return hostPathWith(drives_, path, [this](const std::string& directory, const std::string& component) {
        return lookup(directory, component);
    });
}

const PathResolver::Listing& PathResolver::listingOf(const std::string& directory) {
    auto [at, added] = listings_.try_emplace(directory);
    Listing& listing = at->second;
    if (!added) return listing;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return listing;
    listing.readable = true;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        listing.names.emplace_back(upperAscii(name), std::string(name));
    }
    ::closedir(dir);
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

std::optional<std::string> PathResolver::lookup(const std::string& directory, const std::string& component) {
    const Listing& listing = listingOf(directory);
    const std::string folded = upperAscii(component);
    auto first = std::lower_bound(listing.names.begin(), listing.names.end(), folded,
                                  [](const auto& entry, const std::string& key) { return entry.first < key; });
    // The exact spelling first, as hostPath() does; otherwise the smallest
    // spelling that folds alike.
    for (auto it = first; it != listing.names.end() && it->first == folded; ++it) {
        if (it->second == component) return component;
    }
    if (first != listing.names.end() && first->first == folded) return first->second;
    // Not in the listing: a directory that could not be read may still be
    // searched, and a name made since it was read still counts.
    struct stat st;
    if (::lstat(joinHostPath(directory, component).c_str(), &st) == 0) return component;
    return std::nullopt;
}

}  // namespace bw::platform
