#include "platform/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/atomic_file.h"

namespace bw::platform {

std::optional<std::string> PathResolver::hostPath(std::string_view path) {
    return hostPathWith(drives_, path, [this](const std::string& directory, const std::string& component) {
        return lookup(directory, component);
    });
}

namespace {

std::int64_t nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// When the directory's entries last changed; 0 when it cannot be told.
std::int64_t changeTime(const std::string& directory) {
    struct stat st;
    if (::stat(directory.empty() ? "." : directory.c_str(), &st) != 0) return 0;
    return nanoseconds(st.st_mtim);
}

}  // namespace

void PathResolver::read(const std::string& directory, Listing& listing) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return;
    listing.readable = true;
    struct stat st;
    listing.modified = ::fstat(::dirfd(dir), &st) == 0 ? nanoseconds(st.st_mtim) : 0;
    // File times advance in clock ticks, not nanoseconds.
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.recent = listing.modified == 0 || nanoseconds(now) - listing.modified < 2'000'000'000;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name.front() == '.' && isTemporaryName(name)) listing.temporaries.emplace_back(name);
        listing.names.emplace_back(upperAscii(name), std::string(name));
    }
    ::closedir(dir);
    std::sort(listing.names.begin(), listing.names.end());
}

PathResolver::KeptListing PathResolver::readInto(const std::shared_ptr<Kept>& kept, const std::string& directory) {
    std::call_once(kept->read, [&] { read(directory, kept->listing); });
    return KeptListing(kept, &kept->listing);
}

PathResolver::KeptListing PathResolver::listingOf(const std::string& directory) {
    std::shared_ptr<Kept> kept;
    {
        auto listings = listings_.lock();
        std::shared_ptr<Kept>& at = (*listings)[directory];
        if (!at) at = std::make_shared<Kept>();
        kept = at;
    }
    return readInto(kept, directory);
}

std::optional<std::vector<std::string>> PathResolver::keptTemporaries(std::string_view hostDirectory) {
    // Paths are resolved a component at a time, each below the directory
    // before it as spelled so far: without its closing "/" but for a root.
    std::string directory(hostDirectory);
    std::shared_ptr<Kept> kept;
    {
        auto listings = listings_.lock();
        auto at = listings->find(directory);
        if (at == listings->end() && directory.size() > 1 && directory.back() == '/') {
            directory.pop_back();
            at = listings->find(directory);
        }
        if (at == listings->end()) return std::nullopt;
        kept = at->second;
    }
    const KeptListing listing = readInto(kept, directory);
    if (!listing->readable) return std::nullopt;
    return listing->temporaries;
}

std::optional<std::string> PathResolver::find(const Listing& listing, const std::string& component) {
    const std::string folded = upperAscii(component);
    auto first = std::lower_bound(listing.names.begin(), listing.names.end(), folded,
                                  [](const auto& entry, const std::string& key) { return entry.first < key; });
    // The exact spelling first, as hostPath() does; otherwise the smallest
    // spelling that folds alike.
    for (auto it = first; it != listing.names.end() && it->first == folded; ++it) {
        if (it->second == component) return component;
    }
    if (first != listing.names.end() && first->first == folded) return first->second;
    return std::nullopt;
}

std::optional<std::string> PathResolver::lookup(const std::string& directory, const std::string& component) {
    const KeptListing listing = listingOf(directory);
    if (auto found = find(*listing, component)) return found;
    // Not in the listing: a directory that could not be read may still be
    // searched, and a name made since it was read still counts.
    struct stat st;
    if (::lstat(joinHostPath(directory, component).c_str(), &st) == 0) return component;
    if (!listing->readable || (!listing->recent && changeTime(directory) == listing->modified)) return std::nullopt;
    // Read before it is kept: no other thread waits for this one.
    auto fresh = std::make_shared<Kept>();
    const KeptListing refreshed = readInto(fresh, directory);
    listings_.lock()->insert_or_assign(directory, std::move(fresh));
    return find(*refreshed, component);
}

}  // namespace bw::platform
