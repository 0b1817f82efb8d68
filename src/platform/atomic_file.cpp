#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace bw::platform {
namespace {

constexpr std::string_view kMarker = ".bw-tmp-";
constexpr off_t kWriteBehind = off_t{1} << 20;
// Below this a file is synced at the end alone: its final sync is short.
constexpr off_t kSyncAheadFrom = off_t{2} << 20;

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

constexpr std::size_t kBootLength = 8;

// The first hex digits of this boot's id: process ids begin again at every boot.
const std::string& thisBoot() {
    static const std::string boot = [] {
        std::string kept;
        const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char text[64] = {};
            const ssize_t got = ::read(fd, text, sizeof text - 1);
            ::close(fd);
            for (ssize_t i = 0; i < got && kept.size() < kBootLength; ++i) {
                const char c = text[i];
                if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) kept += c;
            }
        }
        if (kept.size() < kBootLength) kept.assign(kBootLength, '0');
        return kept;
    }();
    return boot;
}

// When a process started, in clock ticks after the boot (the 22nd field of
// its stat line); nullopt when that cannot be read.
std::optional<std::uint64_t> startTimeOf(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[1024];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return std::nullopt;
    const std::string_view line(text, static_cast<std::size_t>(got));
    // The command's name, in parentheses, may hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(close + 1);
    for (int field = 3; field <= 22; ++field) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        const auto end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            std::uint64_t value = 0;
            for (const char c : rest.substr(0, end)) {
                if (c < '0' || c > '9') return std::nullopt;
                value = value * 10 + static_cast<std::uint64_t>(c - '0');
            }
            return end == 0 ? std::nullopt : std::optional<std::uint64_t>(value);
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::uint64_t ownStartTime() {
    static const std::uint64_t started = startTimeOf(::getpid()).value_or(0);
    return started;
}

bool isAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isSuffixDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool isLowerHex(char c) { return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9'); }

template <class Test>
bool allOf(std::string_view text, Test test) {
    for (const char c : text)
        if (!test(c)) return false;
    return true;
}

std::optional<std::uint64_t> decimalField(std::string_view text, std::uint64_t most) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > most) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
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
    // id it is; the boot and the writer's start time tell that process from
    // a later one that was given the same id.
    const std::uint64_t started = writer == ::getpid() ? ownStartTime() : startTimeOf(writer).value_or(0);
    return path + "." + std::string(name) + std::string(kMarker) + std::to_string(writer) + "-" +
           std::to_string(started) + "-" + thisBoot() + "-" + thisHost() + "-" + suffix;
}

std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
    if (name.empty() || name.front() != '.') return std::nullopt;
    const auto marker = name.rfind(kMarker);
    if (marker == std::string_view::npos || marker == 0) return std::nullopt;
    std::string_view rest = name.substr(marker + kMarker.size());
    std::vector<std::string_view> fields;
    while (fields.size() < 6) {
        const auto dash = rest.find('-');
        fields.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    // pid-host-suffix as earlier versions wrote them, pid-start-boot-host-suffix now.
    if (fields.size() != 3 && fields.size() != 5) return std::nullopt;
    const bool withStart = fields.size() == 5;
    const auto pid = decimalField(fields[0], 100000000);
    if (!pid || *pid == 0) return std::nullopt;
    const std::string_view host = fields[withStart ? 3 : 1];
    const std::string_view suffix = fields.back();
    if (host.empty() || !allOf(host, isAlphanumeric)) return std::nullopt;
    if (suffix.size() != 6 || !allOf(suffix, isSuffixDigit)) return std::nullopt;
    TemporaryName parsed;
    parsed.writer = static_cast<pid_t>(*pid);
    parsed.host = std::string(host);
    if (withStart) {
        const auto started = decimalField(fields[1], UINT64_MAX / 10);
        const std::string_view boot = fields[2];
        if (!started || boot.size() != kBootLength || !allOf(boot, isLowerHex)) return std::nullopt;
        parsed.startTime = *started;
        parsed.boot = std::string(boot);
    }
    return parsed;
}

bool isTemporaryName(std::string_view name, pid_t* writer, std::string* host) {
    const auto parsed = parseTemporaryName(name);
    if (!parsed) return false;
    if (writer != nullptr) *writer = parsed->writer;
    if (host != nullptr) *host = parsed->host;
    return true;
}

bool writerIsGone(const TemporaryName& name) {
    // Another machine's process ids say nothing here.
    if (name.host != thisHost()) return false;
    if (name.writer == ::getpid()) return false;
    // Every process of an earlier boot is gone.
    if (!name.boot.empty() && name.boot != thisBoot()) return true;
    if (::kill(name.writer, 0) != 0 && errno == ESRCH) return true;
    // A process of that id runs: the writer only if it started when the
    // writer did. A name without a start time, or a start that cannot be
    // read, leaves the file to a later run.
    if (name.boot.empty() || name.startTime == 0) return false;
    const auto started = startTimeOf(name.writer);
    return started && *started != name.startTime;
}

namespace {

// A temporary name in the directory whose writer is gone.
bool isStranded(int dirFd, const char* name) {
    const auto parsed = parseTemporaryName(name);
    if (!parsed || !writerIsGone(*parsed)) return false;
    // Only a file is one of ours: whatever else bears such a name stays.
    struct stat st;
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> strandedTemporaries(const std::string& hostDirectory) {
    std::vector<std::string> found;
    const int dirFd = ::open(openableDirectory(hostDirectory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return found;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return found;
    }
    while (dirent* entry = ::readdir(dir)) {
        if (isStranded(dirFd, entry->d_name)) found.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return found;
}

int removeStrandedTemporaries(const std::string& hostDirectory) {
    return removeStrandedTemporariesAmong(hostDirectory, strandedTemporaries(hostDirectory));
}

int removeStrandedTemporariesAmong(const std::string& hostDirectory, const std::vector<std::string>& names) {
    if (names.empty()) return 0;
    const int dirFd = ::open(openableDirectory(hostDirectory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    int removed = 0;
    for (const std::string& name : names) {
        if (isStranded(dirFd, name.c_str()) && ::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    }
    ::close(dirFd);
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
    stopSyncAhead();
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
    struct stat st;
    bool replacing = false;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return errnoFailure();
        }
        replacing = true;
    } else if (errno != ENOENT) {
        return errnoFailure();
    }

    const std::string directory = openableDirectory(directoryOf(target_));
    // Readable too: copyInto reads back what was written.
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        unnamed_ = true;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string candidate = temporaryNameFor(directoryOf(target_), name);
            fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) tempPath_ = candidate;
            else if (errno != EEXIST) break;
        }
        if (fd < 0) return errnoFailure();
    } else {
        return errnoFailure();
    }
    fd_ = fd;
    // The new file is the old one to everyone who used it: the BBS's own
    // user must still read it and append uploads after a sysop saved it as
    // root. A file whose owner or mode cannot be kept is not put in place.
    if (const Result<> kept = replacing ? takeOwnerAndMode(st) : giveMode(defaultCreationMode()); !kept) {
        discard();
        return kept;
    }
    return {};
}

Result<> AtomicFile::takeOwnerAndMode(const struct stat& old) {
    struct stat own;
    if (::fstat(fd_, &own) != 0) return errnoFailure();
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        return failure("it cannot be given the owner " + std::to_string(old.st_uid) + ":" +
                       std::to_string(old.st_gid) + " of the file it replaces (" + std::strerror(errno) + ")");
    }
    // After the owner: a change of owner clears the set-id bits.
    return giveMode(old.st_mode & 07777);
}

Result<> AtomicFile::giveMode(mode_t mode) {
    if (::fchmod(fd_, mode) != 0) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
        return failure("it cannot be given the mode " + std::string(octal) + " (" + std::strerror(errno) + ")");
    }
    return {};
}

void AtomicFile::stopSyncAhead() {
    if (!syncAhead_) return;
    const Result<> ahead = syncAhead_->stop();
    syncAhead_.reset();
    if (!ahead && failure_.empty()) failure_ = ahead.reason();
}

void AtomicFile::discard() {
    stopSyncAhead();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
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
    // that the sync at the end waits for its last piece only. Where asked,
    // its data is synced on the side, which writes it out as well (the
    // hint alone then costs more than it saves); otherwise it is handed to
    // the disk with a hint, and the sync at the end tells whether it arrived.
    if (written_ - handedOn_ >= kWriteBehind) {
        if (!syncAheadWanted_) {
            (void)::sync_file_range(fd_, handedOn_, written_ - handedOn_, SYNC_FILE_RANGE_WRITE);
        } else if (written_ >= kSyncAheadFrom) {
            if (!syncAhead_) syncAhead_ = std::make_unique<DataSyncAhead>(fd_);
            syncAhead_->request();
        }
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
        stopSyncAhead();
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
    // Until the directory is synced a power cut can still bring the old
    // file back: the caller says the file is in place, but not for sure.
    return syncDirectory(directoryOf(target_));
}

Result<> AtomicFile::copyInto(const std::string& hostPath) const {
    if (fd_ < 0) {
        errno = EBADF;
        return errnoFailure();
    }
    const int out = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errnoFailure();
    char buffer[1 << 16];
    off_t at = 0;
    Result<> copied;
    while (copied && at < written_) {
        const ssize_t got = ::pread(fd_, buffer, static_cast<std::size_t>(std::min<off_t>(sizeof buffer, written_ - at)), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            copied = errnoFailure();
            break;
        }
        copied = writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got)));
        at += got;
    }
    if (::close(out) != 0 && copied) copied = errnoFailure();
    return copied;
}

Result<> installCopy(const std::string& sourceHostPath, const std::string& targetHostPath, bool& inPlace) {
    inPlace = false;
    const int in = ::open(sourceHostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errnoFailure();
    struct stat source {};
    Result<> done;
    if (::fstat(in, &source) != 0) done = errnoFailure();
    else if (!S_ISREG(source.st_mode)) done = failure("it is not a file");
    AtomicFile out(targetHostPath);
    if (done) done = out.open();
    char buffer[1 << 16];
    while (done) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) done = errnoFailure();
        if (got <= 0) break;
        done = out.write(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    ::close(in);
    if (done) done = out.finish();
    if (done) (void)out.setLastWrite(source.st_mtime);
    if (done) done = out.commit();
    inPlace = out.committed();
    return done;
}

}  // namespace bw::platform
