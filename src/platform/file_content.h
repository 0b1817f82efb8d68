#pragma once
// Reading files' contents to compare them: a fast hash of the bytes, a byte
// for byte comparison, and what names the same file twice (a hard link, or
// one directory reached by two paths).
#include <cstdint>
#include <optional>
#include <string>

namespace bw::platform {

// Which file a name reaches: a hard link or a second path to one directory
// reaches the same node.
struct FileNode {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileNode&) const = default;
};

// The identity of the file or directory at `hostPath` (links followed), or
// nullopt when it cannot be stat'ed.
std::optional<FileNode> nodeOf(const std::string& hostPath);

// A 64-bit hash of the file's whole contents (not for security: for telling
// files apart quickly), with the identity of the file that was read; nullopt
// when it cannot be read.
struct ContentHash {
    std::uint64_t hash = 0;
    FileNode node;
};
std::optional<ContentHash> hashFileContents(const std::string& hostPath);

// The 64-bit hash of bytes in memory, the same as hashFileContents of a file
// holding them.
std::uint64_t hashBytes(std::string_view bytes);

// Whether the two files hold the same bytes; nullopt when either cannot be read.
std::optional<bool> sameFileContents(const std::string& first, const std::string& second);

}  // namespace bw::platform
