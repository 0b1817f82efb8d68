/*
 * Finds the operator's state directory, creates it on request, and turns a file's path into one
 * flat name to use inside it. The environment is read afresh on each call and nothing is cached,
 * so a changed HOME or XDG_STATE_HOME takes effect at once. Only makeStateDirectory touches the
 * disk to create anything; the name and display functions work without the directory existing.
 */
#include "platform/state_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bw::platform {
namespace {

constexpr std::string_view kProgramDirectory = "brindlewicket";
// Well below the 255 bytes a name may have, with room for an extension.
constexpr std::size_t kLongestName = 200;

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // An unset or relative HOME falls back to the password entry of the real user id.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string absolutePath(const std::string& hostPath) {
    std::string path = hostPath;
    if (path.empty() || path.front() != '/') {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here) != nullptr) path = std::string(here) + "/" + path;
    }
    // The directory's real path, so that a list reached through a link or
    // another spelling of its drive keeps the one name.
    const auto slash = path.find_last_of('/');
    // Only the directory is resolved, so a link as the last component keeps its own name and the
    // file need not exist.
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    char real[PATH_MAX];
    if (::realpath(directory.c_str(), real) != nullptr) {
        std::string resolved = real;
        if (resolved.back() != '/') resolved += '/';
        return resolved + path.substr(slash + 1);
    }
    return path;
}

std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    // The cast keeps the hash the same whether char is signed or not; the product wraps at 64
    // bits.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

}  // namespace

Result<std::string> stateDirectory() {
    // Only an absolute path counts, as the base directory rules have it.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return withoutTrailingSlashes(state) + "/" + std::string(kProgramDirectory);
    const std::string home = homeDirectory();
    if (home.empty()) return failure("no home directory is known for the operator's state directory");
    return withoutTrailingSlashes(home) + "/.local/state/" + std::string(kProgramDirectory);
}

Result<std::string> makeStateDirectory() {
    auto directory = stateDirectory();
    if (!directory) return directory;
    // Makes each prefix in turn, parents first: for "/a/b" it tries "/a", then "/a/b". Starting at
    // 1 skips the root.
    for (std::size_t at = 1; at <= directory->size(); ++at) {
        if (at != directory->size() && (*directory)[at] != '/') continue;
        const std::string part = directory->substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return failure("cannot make " + part + ": " + std::strerror(errno));
    }
    // EEXIST also comes back for a plain file of that name, so the final path is checked here.
    struct stat st;
    if (::stat(directory->c_str(), &st) != 0) return failure(*directory + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return failure(*directory + " is not a directory");
    return directory;
}

std::string stateFileNameFor(const std::string& hostPath, std::string_view extension) {
    std::string name;
    for (const char c : absolutePath(hostPath)) {
        // Escaping '%' too keeps names distinct: "/x/y" gives "%2Fx%2Fy", while "/x%2Fy" gives
        // "%2Fx%252Fy".
        if (c == '/') name += "%2F";
        else if (c == '%') name += "%25";
        else name += c;
    }
    if (name.size() > kLongestName) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashOf(name)));
        // 16 hex digits, a dash and the last 183 bytes make exactly 200; the extension comes on
        // top.
        name = std::string(hash) + "-" + name.substr(name.size() - (kLongestName - 17));
    }
    return name + std::string(extension);
}

std::string shownStateDirectory() {
    const auto directory = stateDirectory();
    if (!directory) return "the operator's state directory";
    const std::string home = withoutTrailingSlashes(homeDirectory());
    // The added slash stops a home of "/home/al" from matching "/home/alice/state".
    if (!home.empty() && home != "/" && directory->compare(0, home.size() + 1, home + "/") == 0)
        return "~" + directory->substr(home.size());
    return *directory;
}

}  // namespace bw::platform
