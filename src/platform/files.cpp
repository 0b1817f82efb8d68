#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "platform/dos_path.h"

namespace bw::platform {
namespace {

void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

bool failWithErrno(std::string* error) {
    setError(error, lastErrorText());
    return false;
}

std::string baseName(const std::string& hostPath) {
    auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string joinPath(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

FileInfo infoFrom(std::string name, const struct stat& st) {
    FileInfo info;
    info.name = std::move(name);
    info.size = static_cast<std::int64_t>(st.st_size);
    info.lastWrite = st.st_mtime;
    info.fatDate = fatDateOf(st.st_mtime);
    return info;
}

// Opens a directory for reading its entries; the descriptor doubles as the
// base for fstatat so that each entry costs one stat without rebuilding paths.
DIR* openDirectory(const std::string& hostDirectory) {
    int fd = ::open(hostDirectory.empty() ? "." : hostDirectory.c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) ::close(fd);
    return dir;
}

bool writeAll(int fd, std::string_view bytes, std::string* error) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWithErrno(error);
        }
        if (n == 0) {
            errno = EIO;
            return failWithErrno(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a newly created file would get; mkstemp's 0600 would lock other
// users (the BBS itself) out of a list that was readable before.
mode_t defaultCreationMode() {
    mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string lastErrorText() { return std::strerror(errno); }

std::uint16_t fatDateOf(std::time_t t) {
    struct tm local{};
    if (::localtime_r(&t, &local) == nullptr) return 0;
    int year = local.tm_year + 1900;
    // A FAT date holds 1980 to 2107 only.
    if (year < 1980 || year > 2107) return 0;
    return static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

std::optional<FileInfo> statFile(const std::string& hostPath) {
    std::string name = baseName(hostPath);
    if (name.empty() || isHiddenName(name)) return std::nullopt;
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return infoFrom(std::move(name), st);
}

bool isOrdinaryFile(const std::string& hostPath) { return statFile(hostPath).has_value(); }

DirectoryIndex DirectoryIndex::scan(const std::string& hostDirectory) {
    DirectoryIndex index;
    DIR* dir = openDirectory(hostDirectory);
    if (dir == nullptr) return index;
    int fd = ::dirfd(dir);
    std::vector<FileInfo> found;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (isHiddenName(name)) continue;
        // d_type would save the stat for directories, but size and date are needed anyway.
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back(infoFrom(std::string(name), st));
    }
    ::closedir(dir);

    std::vector<std::string> folded;
    folded.reserve(found.size());
    for (const auto& info : found) folded.push_back(upperAscii(info.name));
    std::vector<std::size_t> order(found.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (folded[a] != folded[b]) return folded[a] < folded[b];
        return found[a].name < found[b].name;
    });
    index.files_.reserve(found.size());
    index.folded_.reserve(found.size());
    for (std::size_t i : order) {
        index.files_.push_back(std::move(found[i]));
        index.folded_.push_back(std::move(folded[i]));
    }
    return index;
}

const FileInfo* DirectoryIndex::find(std::string_view name) const {
    if (!isPlainFileName(name)) return nullptr;
    std::string key = upperAscii(name);
    auto range = std::equal_range(folded_.begin(), folded_.end(), key);
    if (range.first == range.second) return nullptr;
    auto first = static_cast<std::size_t>(range.first - folded_.begin());
    auto last = static_cast<std::size_t>(range.second - folded_.begin());
    for (std::size_t i = first; i < last; ++i) {
        if (files_[i].name == name) return &files_[i];
    }
    return &files_[first];
}

std::optional<std::string> findInDirectory(const std::string& hostDirectory, std::string_view name) {
    if (!isPlainFileName(name) || isHiddenName(name)) return std::nullopt;
    std::string exact = joinPath(hostDirectory, name);
    if (isOrdinaryFile(exact)) return exact;

    DIR* dir = openDirectory(hostDirectory);
    if (dir == nullptr) return std::nullopt;
    int fd = ::dirfd(dir);
    std::string wanted = upperAscii(name);
    std::optional<std::string> best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate.size() != wanted.size() || isHiddenName(candidate)) continue;
        if (upperAscii(candidate) != wanted) continue;
        if (best && candidate >= *best) continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        best = std::string(candidate);
    }
    ::closedir(dir);
    if (!best) return std::nullopt;
    return joinPath(hostDirectory, *best);
}

bool readWholeFile(const std::string& hostPath, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failWithErrno(error);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            out.clear();
            return failWithErrno(error);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool removeFile(const std::string& hostPath, std::string* error) {
    if (::unlink(hostPath.c_str()) != 0) return failWithErrno(error);
    return true;
}

bool renameFile(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) return failWithErrno(error);
    return true;
}

bool setLastWrite(const std::string& hostPath, std::time_t t, std::string* error) {
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0) return failWithErrno(error);
    return true;
}

AtomicFile::AtomicFile(std::string targetHostPath) : target_(std::move(targetHostPath)) {}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool AtomicFile::open(std::string* error) {
    if (fd_ >= 0 || !tempPath_.empty()) {
        setError(error, "The file is already open");
        return false;
    }
    std::string name = baseName(target_);
    if (name.empty()) {
        errno = EISDIR;
        return failWithErrno(error);
    }
    std::string directory = target_.substr(0, target_.size() - name.size());
    // A leading dot keeps the unfinished file out of every directory search.
    std::string pattern = directory + "." + name + ".bw-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return failWithErrno(error);
    fd_ = fd;
    tempPath_.assign(buffer.data());

    struct stat st;
    mode_t mode = (::stat(target_.c_str(), &st) == 0) ? (st.st_mode & 07777) : defaultCreationMode();
    // Best effort: a file we may not chmod is still a correct file.
    (void)::fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(std::string_view bytes, std::string* error) {
    if (fd_ < 0) {
        errno = EBADF;
        return failWithErrno(error);
    }
    if (!failure_.empty()) {
        setError(error, failure_);
        return false;
    }
    if (writeAll(fd_, bytes, &failure_)) return true;
    setError(error, failure_);
    return false;
}

bool AtomicFile::finish(std::string* error) {
    if (fd_ < 0) {
        if (!tempPath_.empty()) {  // already finished
            if (failure_.empty()) return true;
            setError(error, failure_);
            return false;
        }
        errno = EBADF;
        return failWithErrno(error);
    }
    int fd = fd_;
    fd_ = -1;
    if (failure_.empty() && ::fsync(fd) != 0) failure_ = lastErrorText();
    // close can report a delayed write error (NFS); it must not be lost.
    if (::close(fd) != 0 && failure_.empty()) failure_ = lastErrorText();
    if (failure_.empty()) return true;
    setError(error, failure_);
    return false;
}

bool AtomicFile::commit(std::string* error) {
    if (committed_) return true;
    if (tempPath_.empty()) {
        errno = EBADF;
        return failWithErrno(error);
    }
    if (!finish(error)) return false;
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return failWithErrno(error);
    committed_ = true;
    // Make the rename itself durable; the data already is.
    std::string directory = target_.substr(0, target_.size() - baseName(target_).size());
    int dirFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace bw::platform
