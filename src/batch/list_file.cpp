/*
 * Builds one generated list and keeps its path, its open handle and a failure flag that stays set.
 * Opening picks one of two routes: bytes for a device or pipe go through a buffered stream, while
 * those for other paths collect in memory and go to a temporary file that a commit puts in place.
 * Callers create or open the list, write, then close. A held list needs a further publish after
 * that close. Once something fails, later writes do nothing and the calls that report success
 * return false.
 */
#include "batch/list_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "batch/list_utf8.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// A list of tens of megabytes costs noticeably less to write in pieces of
// this size than in pieces of the stream's size.
constexpr std::size_t kPendingSize = 1 << 18;

}  // namespace

ListFile::ListFile(ListFileName name, std::string dosPath, const platform::DriveTable& drives)
    : name_(name), dosPath_(std::move(dosPath)) {
    if (!dosPath_.empty()) {
        // An unmapped drive only leaves hostPath_ empty here; open() is what reports it.
        if (auto host = platform::hostPath(drives, dosPath_)) hostPath_ = std::move(*host);
    }
}

// commit() and abandon() both empty atomic_, so this finishes only a list that is still pending.
ListFile::~ListFile() {
    // A held list is put in place only by publish(); one left behind by an
    // exception is unfinished whatever it holds.
    if (atomic_ && !failed_ && !held_ && std::uncaught_exceptions() == 0) close();
}

bool ListFile::create(std::string_view header) {
    if (!open("create")) return false;
    write(header);
    return flush();
}

bool ListFile::openForAppend() {
    if (failed_) return false;
    // Both handles are empty again after commit(), so a call then starts a new list and does not
    // extend the one in place.
    return file_ || atomic_ || open("open");
}

bool ListFile::open(std::string_view action) {
    if (failed_) return false;
    if (dosPath_.empty()) {
        fail(action, std::string("no ") + std::string(name_.keyword) + " line in BRINDLEW.CFG");
        return false;
    }
    if (hostPath_.empty()) {
        fail(action, "its drive has no Drive line in BRINDLEW.CFG");
        return false;
    }
    struct stat st;
    // Renaming a file over a device or pipe would replace the node itself, so these are opened
    // directly. A path that does not exist yet fails stat() and takes the temporary-file route.
    if (::stat(hostPath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        file_ = platform::FileHandle::open(hostPath_, "wb");
        if (!file_) return failFromErrno(action);
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
        std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kBufferSize);
        return true;
    }
    const auto slash = hostPath_.find_last_of('/');
    // The slash is kept so that "/all.txt" gives "/" and not an empty name; a bare "all.txt" gives
    // ".".
    platform::removeStrandedTemporaries(slash == std::string::npos ? "." : hostPath_.substr(0, slash + 1));
    atomic_ = std::make_unique<platform::AtomicFile>(hostPath_);
    if (syncAhead_) atomic_->syncAheadOnThread();
    if (const platform::Result<> opened = atomic_->open(); !opened) {
        fail(action, opened.reason());
        return false;
    }
    // pending_ holds at most 262143 bytes before an append, so a piece of up to 65536 fits in the
    // 327680 reserved without reallocating.
    pending_.reserve(kPendingSize + kBufferSize);
    return true;
}

void ListFile::write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    if (utf8_) {
        converted_.clear();
        appendListTextAsUtf8(converted_, bytes);
        // The view now points into converted_, and the size test below counts converted bytes.
        bytes = converted_;
    }
    if (atomic_) {
        if (bytes.size() >= kPendingSize) {
            // A big area's lines go out as they are, after what waits.
            if (!flush()) return;
            if (const platform::Result<> written = atomic_->write(bytes); !written) fail("write", written.reason());
            return;
        }
        pending_.append(bytes);
        if (pending_.size() >= kPendingSize) flush();
        return;
    }
    if (!file_) return;
    // Cleared so that failFromErrno() can tell a short write without an error code from a stale
    // errno.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) failFromErrno("write");
}

bool ListFile::flush() {
    if (failed_) return false;
    if (atomic_) {
        if (!pending_.empty()) {
            if (const platform::Result<> written = atomic_->write(pending_); !written) {
                fail("write", written.reason());
                return false;
            }
        }
        pending_.clear();
        return true;
    }
    if (!file_) return true;
    errno = 0;
    if (std::fflush(file_.get()) != 0) return failFromErrno("write");
    return true;
}

bool ListFile::close() {
    if (atomic_ && held_) {
        if (!flush()) return false;
        if (const platform::Result<> finished = atomic_->finish(); !finished) {
            fail("write", finished.reason());
            return false;
        }
        // atomic_ stays set, so held() remains true and copyHeldInto() or publish() can follow.
        return true;
    }
    return commit();
}

platform::Result<> ListFile::copyHeldInto(const std::string& hostPath) const {
    if (!held()) return platform::failure("it is not a file of its own");
    return atomic_->copyInto(hostPath);
}

// With nothing held, as for a device or after an earlier commit, this only reports whether the
// list has failed.
bool ListFile::publish() { return held() ? commit() : !failed_; }

bool ListFile::commit() {
    if (atomic_) {
        if (!flush()) return false;
        const platform::Result<> done = atomic_->commit();
        // fail() is bypassed here because its message would say the list could not be written,
        // although it is already in place.
        if (!done && atomic_->committed()) {
            // In place, but a power cut could still bring the previous one back.
            failed_ = true;
            atomic_.reset();
            platform::writeMessage("The ");
            platform::writeMessage(name_.role);
            platform::writeMessage(" ");
            platform::writeGlyphs(dosPath_);
            platform::writeMessage(" was written, but its directory could not be synced: ");
            platform::writeGlyphs(done.reason());
            platform::writeMessage("\n");
            platform::flushOutput();
            return false;
        }
        if (!done) fail("write", done.reason());
        atomic_.reset();
        return done.ok();
    }
    if (!file_) return !failed_;
    errno = 0;
    const bool flushed = std::fflush(file_.get()) == 0;
    // The flush error is saved because closing may overwrite errno, and the stream is closed even
    // when the flush failed.
    const int flushError = errno;
    errno = 0;
    const bool closed = file_.close();
    if (!flushed) errno = flushError;
    if (!flushed || !closed) return failFromErrno("write");
    return true;
}

void ListFile::abandon() {
    atomic_.reset();
    pending_.clear();
    file_.close();
}

bool ListFile::failFromErrno(std::string_view action) {
    const int error = errno;
    fail(action, error != 0 ? std::strerror(error) : "short write");
    return false;
}

void ListFile::fail(std::string_view action, std::string_view reason) {
    if (failed_) return;
    failed_ = true;
    file_.close();
    // The unfinished list goes; the previous one stays.
    atomic_.reset();
    pending_.clear();
    platform::writeMessage("Unable to ");
    platform::writeMessage(action);
    platform::writeMessage(" the ");
    platform::writeMessage(name_.role);
    if (!dosPath_.empty()) {
        platform::writeMessage(" ");
        platform::writeGlyphs(platform::withHostPath(dosPath_, hostPath_));
    }
    platform::writeMessage(": ");
    platform::writeGlyphs(reason);
    platform::writeMessage("\n");
    platform::flushOutput();
}

}  // namespace bw::batch
