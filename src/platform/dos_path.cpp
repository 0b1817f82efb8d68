#include "platform/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace bw::platform {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int driveIndex(char letter) {
    if (!isAsciiLetter(letter)) return -1;
    return upperChar(letter) - 'A';
}

bool hasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0]);
}

bool nameExists(const std::string& path) {
    struct stat st;
    // A dangling link still occupies its name; it is not replaced by another spelling.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` equal to `component` without regard to case. When
// several spellings exist, the smallest in byte order wins, so every run picks
// the same one.
// A directory that cannot be read puts its reason in `trouble` (when given):
// "no such entry" would be a guess.
std::optional<std::string> matchIgnoringCase(const std::string& directory, const std::string& component,
                                             std::string* trouble = nullptr) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        if (trouble != nullptr && errno != ENOENT && errno != ENOTDIR)
            *trouble = "the directory " + (directory.empty() ? std::string(".") : directory) +
                       " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> best;
    std::string wanted = upperAscii(component);
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0 && trouble != nullptr)
                *trouble = "the directory " + (directory.empty() ? std::string(".") : directory) +
                           " cannot be read: " + std::strerror(errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name.size() != wanted.size() || upperAscii(name) != wanted) continue;
        if (!best || name < *best) best = std::string(name);
    }
    ::closedir(dir);
    return best;
}

}  // namespace

std::string joinHostPath(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

void DriveTable::set(char letter, std::string hostDirectory) {
    int index = driveIndex(letter);
    if (index < 0) return;
    // "/srv/bbs/c/" and "/srv/bbs/c" name the same root; keep one form so
    // that joining never doubles the slash. "/" itself stays as it is.
    while (hostDirectory.size() > 1 && hostDirectory.back() == '/') hostDirectory.pop_back();
    drives_[static_cast<std::size_t>(index)] = std::move(hostDirectory);
}

std::optional<std::string> DriveTable::lookup(char letter) const {
    int index = driveIndex(letter);
    if (index < 0) return std::nullopt;
    return drives_[static_cast<std::size_t>(index)];
}

std::optional<std::string> hostPathWith(const DriveTable& drives, std::string_view path, const ComponentLookup& lookup) {
    std::string result;
    std::string_view rest = path;
    if (hasDriveLetter(path)) {
        auto root = drives.lookup(path[0]);
        if (!root) return std::nullopt;
        result = root->empty() ? std::string(".") : *root;
        rest = path.substr(2);
        // Everything on a drive lies below its root, whether written C:\X or C:X.
        while (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
        if (rest.empty()) {
            if (path.size() > 2 && result.back() != '/') result += '/';
            return result;
        }
    } else if (!rest.empty() && isSeparator(rest.front())) {
        result = "/";
        while (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
    }

    bool resolving = true;
    bool endsWithSeparator = !rest.empty() && isSeparator(rest.back());
    while (!rest.empty()) {
        std::size_t cut = 0;
        while (cut < rest.size() && !isSeparator(rest[cut])) ++cut;
        std::string component(rest.substr(0, cut));
        rest.remove_prefix(cut);
        while (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
        if (component.empty()) continue;

        std::optional<std::string> real;
        if (resolving && component != "." && component != "..") {
            real = lookup(result, component);
            // Nothing further can exist below a missing component.
            if (!real) resolving = false;
        }
        // The component joins the path in place: a scan resolves a path for
        // every area.
        const std::string_view spelling = real ? std::string_view(*real) : std::string_view(component);
        if (result.empty()) {
            result.assign(spelling);
        } else {
            if (result.back() != '/') result += '/';
            result.append(spelling);
        }
    }
    if (endsWithSeparator && !result.empty() && result.back() != '/') result += '/';
    return result;
}

Result<std::string> resolveHostPath(const DriveTable& drives, std::string_view path) {
    std::string trouble;
    auto resolved = hostPathWith(drives, path, [&trouble](const std::string& directory, const std::string& component) {
        if (nameExists(joinHostPath(directory, component))) return std::optional<std::string>(component);
        return matchIgnoringCase(directory, component, &trouble);
    });
    if (!trouble.empty()) return failure(trouble);
    if (!resolved) return failure("its drive has no Drive line in BRINDLEW.CFG");
    return std::move(*resolved);
}

std::optional<std::string> hostPath(const DriveTable& drives, std::string_view path) {
    return hostPathWith(drives, path, [](const std::string& directory, const std::string& component) {
        if (nameExists(joinHostPath(directory, component))) return std::optional<std::string>(component);
        return matchIgnoringCase(directory, component);
    });
}

std::string directoryPart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1])) return std::string(path.substr(0, i));
    }
    return {};
}

std::string fileNamePart(std::string_view path) {
    std::size_t start = hasDriveLetter(path) ? 2 : 0;
    for (std::size_t i = path.size(); i > start; --i) {
        if (isSeparator(path[i - 1])) return std::string(path.substr(i));
    }
    return std::string(path.substr(start));
}

namespace {

// The bytes no plain file name holds. A list ends a name at its first blank
// and a line at its line end (and NUL would cut the name short at the system
// call): a name holding one could never come back from a list as itself.
constexpr std::array<bool, 256> kNotInName = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte <= 0x20; ++byte) table[static_cast<std::size_t>(byte)] = true;
    table[0x7F] = true;
    table['\\'] = true;
    table['/'] = true;
    return table;
}();

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Every listed name of every load comes through here: one table look-up a byte.
    bool refused = false;
    for (char c : name) refused |= kNotInName[static_cast<unsigned char>(c)];
    return !refused;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    }
    return true;
}

std::string withHostPath(std::string_view dosPath, std::string_view hostPath) {
    if (hostPath.empty() || hostPath == dosPath) return std::string(dosPath);
    return std::string(dosPath) + " (" + std::string(hostPath) + ")";
}

}  // namespace bw::platform
