#pragma once
// hostPath() for a run that resolves many paths below the same directories
// (the command-line mode walks every area): each host directory is read at
// most once and its listing, folded for case, is kept for the resolver's
// lifetime, so resolving N areas below C:\FILES reads C:\FILES once, not N
// times. A name missing from a kept listing is looked for again by its exact
// spelling, and in a fresh listing when the directory changed since it was
// read, so nothing made meanwhile is missed; still, a resolver belongs to one
// pass over the areas, not to an interactive session where files come and go.
//
// Several threads may resolve at once (the loads ahead of the command-line
// scan): the map of kept listings is shared under a lock, but a directory is
// read, and a name looked for on disk, outside it, so that a thread waiting on
// the disk holds up no thread that needs another directory.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_path.h"
#include "platform/guarded.h"

namespace bw::platform {

class PathResolver {
public:
    explicit PathResolver(const DriveTable& drives) : drives_(drives) {}

    // As hostPath(drives, path), from any thread.
    std::optional<std::string> hostPath(std::string_view path);

    const DriveTable& drives() const { return drives_; }

    // This program's temporary names (see atomic_file.h) in the kept
    // listing of `hostDirectory` (with or without its closing "/"), so that
    // a sweep of what interrupted writes left there needs no listing of its
    // own; nullopt when no listing of it is kept.
    std::optional<std::vector<std::string>> keptTemporaries(std::string_view hostDirectory);

private:
    struct Listing {
        bool readable = false;
        std::int64_t modified = 0;  // the directory's change time when read, in nanoseconds
        // Changed so shortly before it was read that a later change could
        // carry the same time: its change time cannot vouch for it.
        bool recent = false;
        // Folded name and the host's spelling, sorted by both: the first of a
        // run of equal folded names is the smallest spelling.
        std::vector<std::pair<std::string, std::string>> names;
        std::vector<std::string> temporaries;  // the names that are this program's temporary names
    };

    // One directory's kept listing. It is read once, by the first thread
    // that needs it, while any other that needs the same directory waits for
    // it (a thread that needs another directory does not); once read it is
    // never changed: a fresh one takes its place, and a thread still reading
    // the old one keeps it alive.
    struct Kept {
        std::once_flag read;
        Listing listing;
    };
    using KeptListing = std::shared_ptr<const Listing>;

    std::optional<std::string> lookup(const std::string& directory, const std::string& component);
    KeptListing listingOf(const std::string& directory);
    static KeptListing readInto(const std::shared_ptr<Kept>& kept, const std::string& directory);
    static void read(const std::string& directory, Listing& listing);
    static std::optional<std::string> find(const Listing& listing, const std::string& component);

    const DriveTable& drives_;
    // The map alone is under the lock; a listing is read outside it.
    Guarded<std::unordered_map<std::string, std::shared_ptr<Kept>>> listings_;
};

}  // namespace bw::platform
