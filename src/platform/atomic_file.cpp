#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace bw::platform {
namespace {

constexpr std::string_view kMarker = ".bw-tmp-";
constexpr off_t kWriteBehind = off_t{1} << 20;

Failure errnoFailure() { return failure(std::strerror(errno)); }

std::string leafOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string directoryOf(const std::string& hostPath) {
    return hostPath.substr(0, hostPath.size() - leafOf(hostPath).size());
}

std::string openableDirectory(const std::string& directory) { return directory.empty() ? "." : directory; }

// The mode a newly created file would get; a private 0600 would lock other
// users (the BBS itself) out of a list that was readable before.
mode_t defaultCreationMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

Result<> writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoFailure();
        }
        if (n == 0) {
            errno = EIO;
            return errnoFailure();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Gives the unnamed file behind `fd` the name `path`.
bool linkDescriptor(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    // Without /proc; this form needs a privilege that root has.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// This machine's name, letters and digits only, so that it can stand in a
// file name and be read back out of one.
const std::string& thisHost() {
    static const std::string host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) return std::string("host");
        std::string kept;
        for (const char* c = name; *c != '\0' && kept.size() < 24; ++c)
            if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) kept += *c;
        return kept.empty() ? std::string("host") : kept;
    }();
    return host;
}

}  // namespace

std::string temporaryNameFor(const std::string& hostDirectory, std::string_view name, pid_t writer) {
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mix = now ^ (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kDigits[mix % 36];
        mix /= 36;
    }
    std::string path = hostDirectory;
    if (!path.empty() && path.back() != '/') path += '/';
    // A leading dot keeps the file out of every directory search. The host's
    // name tells, in a directory that several machines share, whose process
    // id it is.
    return path + "." + std::string(name) + std::string(kMarker) + std::to_string(writer) + "-" + thisHost() + "-" +
           suffix;
}

bool isTemporaryName(std::string_view name, pid_t* writer, std::string* host) {
    if (name.empty() || name.front() != '.') return false;
    const auto marker = name.rfind(kMarker);
    if (marker == std::string_view::npos) return false;
    std::string_view rest = name.substr(marker + kMarker.size());
    const auto dash = rest.find('-');
    const auto lastDash = rest.rfind('-');
    if (dash == 0 || dash == std::string_view::npos || lastDash == dash || rest.size() - lastDash - 1 != 6) return false;
    long long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 100000000) return false;
        pid = pid * 10 + (c - '0');
    }
    if (writer != nullptr) *writer = static_cast<pid_t>(pid);
    if (host != nullptr) *host = std::string(rest.substr(dash + 1, lastDash - dash - 1));
    return true;
}

int removeStrandedTemporaries(const std::string& hostDirectory) {
    const int dirFd = ::open(openableDirectory(hostDirectory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        pid_t writer = 0;
        std::string host;
        if (!isTemporaryName(entry->d_name, &writer, &host) || writer <= 0 || writer == ::getpid()) continue;
        // Another machine's process ids say nothing here.
        if (host != thisHost()) continue;
        // Only a writer that is certainly gone: a live process, or one we may
        // not signal, may still be writing.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

Result<> syncDirectory(const std::string& hostDirectory) {
    const int fd = ::open(openableDirectory(hostDirectory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errnoFailure();
    const bool ok = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ok) return errnoFailure();
    return {};
}

AtomicFile::AtomicFile(std::string targetHostPath) : target_(std::move(targetHostPath)) {}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

Result<> AtomicFile::open() {
    if (fd_ >= 0 || !tempPath_.empty() || committed_) return failure("The file is already open");
    const std::string name = leafOf(target_);
    if (name.empty()) {
        errno = EISDIR;
        return errnoFailure();
    }
    mode_t mode = 0;
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return errnoFailure();
        }
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = defaultCreationMode();
    } else {
        return errnoFailure();
    }

    const std::string directory = openableDirectory(directoryOf(target_));
    int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        unnamed_ = true;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string candidate = temporaryNameFor(directoryOf(target_), name);
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) tempPath_ = candidate;
            else if (errno != EEXIST) break;
        }
        if (fd < 0) return errnoFailure();
    } else {
        return errnoFailure();
    }
    fd_ = fd;
    // Best effort: a file we may not chmod is still a correct file.
    (void)::fchmod(fd_, mode);
    return {};
}

Result<> AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0 || finished_) {
        errno = EBADF;
        return errnoFailure();
    }
    if (!failure_.empty()) return failure(failure_);
    const Result<> written = writeAll(fd_, bytes);
    if (!written) {
        failure_ = written.reason();
        return written;
    }
    written_ += static_cast<off_t>(bytes.size());
    // A large file goes to the disk while the rest is still being made, so
    // that the sync at the end waits for its last piece only. A hint: the
    // sync tells whether the data arrived.
    if (written_ - handedOn_ >= kWriteBehind) {
        (void)::sync_file_range(fd_, handedOn_, written_ - handedOn_, SYNC_FILE_RANGE_WRITE);
        handedOn_ = written_;
    }
    return written;
}

Result<> AtomicFile::finish() {
    if (fd_ < 0) {
        errno = EBADF;
        return errnoFailure();
    }
    if (!finished_) {
        finished_ = true;
        if (failure_.empty() && ::fsync(fd_) != 0) failure_ = std::strerror(errno);
    }
    if (!failure_.empty()) return failure(failure_);
    return {};
}

Result<> AtomicFile::setLastWrite(std::time_t t) {
    if (fd_ < 0) {
        errno = EBADF;
        return errnoFailure();
    }
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (::futimens(fd_, times) != 0) return errnoFailure();
    return {};
}

Result<> AtomicFile::giveTemporaryName() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryNameFor(directoryOf(target_), leafOf(target_));
        if (linkDescriptor(fd_, candidate)) {
            tempPath_ = candidate;
            return {};
        }
        if (errno != EEXIST) break;
    }
    return errnoFailure();
}

Result<> AtomicFile::commit() {
    if (committed_) return {};
    if (Result<> finished = finish(); !finished) return finished;
    if (unnamed_ && tempPath_.empty()) {
        struct stat st;
        // A target that does not exist yet is created complete in one step.
        if (::lstat(target_.c_str(), &st) != 0 && errno == ENOENT && linkDescriptor(fd_, target_)) {
            committed_ = true;
        } else if (Result<> named = giveTemporaryName(); !named) {
            return named;
        }
    }
    if (!committed_) {
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return errnoFailure();
        committed_ = true;
    }
    tempPath_.clear();
    // close can report a delayed write error (NFS), but the file is in place
    // by now and its data was synced.
    ::close(fd_);
    fd_ = -1;
    (void)syncDirectory(directoryOf(target_));
    return {};
}

}  // namespace bw::platform
