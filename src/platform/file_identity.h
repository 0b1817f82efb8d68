#pragma once
// What tells one version of a file on disk from another.
#include <cstdint>
#include <optional>

namespace bw::platform {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file behind an open descriptor.
std::optional<FileIdentity> identityOf(int fd);

}  // namespace bw::platform
