#include "filelist/list_entry_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "filelist/list_grammar.h"
#include "filelist/list_line_reader.h"
#include "filelist/list_on_disk.h"
#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/regular_file.h"
#include "platform/replace_with_backup.h"

namespace bw {
namespace {

// How often the tail is looked at again when the list grew between the
// look and the append (another program appending at the same time).
constexpr int kTailAttempts = 8;

platform::Failure errnoFailure() { return platform::failure(std::strerror(errno)); }

// `bytes` from `offset` to the end of the file, at most up to
// kMostListBytes in all; a longer list is a failure that says it is cut.
std::string tooLongText() {
    return "it is longer than " + std::to_string(kMostListBytes / (1024 * 1024)) +
           " MB, more than any list that loads whole, so it would load cut";
}

platform::Result<> readFrom(int fd, off_t offset, std::string& bytes) {
    // A file that is too long already (a sparse one of gigabytes) is not read at all.
    struct stat st;
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kMostListBytes + bytes.size() +
                                                                              static_cast<std::uint64_t>(offset))
        return platform::failure(tooLongText());
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errnoFailure();
        }
        if (got == 0) return {};
        if (bytes.size() + static_cast<std::size_t>(got) > kMostListBytes) return platform::failure(tooLongText());
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

platform::Result<> writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoFailure();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// A line the loader would stop at: an entry behind it would never be read.
bool holdsOverlongLine(std::string_view bytes) {
    ListLines lines(bytes);
    for (ListLine line; lines.next(line);)
        if (line.text.size() > kMaxListLineLength) return true;
    return false;
}

off_t sizeOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

// Puts `updated` in place of the list open as `oldFd` (read as `readSize`
// bytes), with the old list's owner and mode. What another program appended
// to the old list meanwhile is appended to the new one.
platform::Result<EntryUpdate> rewrite(const std::string& path, int oldFd, std::size_t readSize,
                                      const std::string& updated, EntryPlacement placement) {
    platform::AtomicFile out(path);
    platform::Result<> written = out.open();
    if (written) written = out.write(updated);
    if (written) written = out.finish();
    if (!written) return platform::failure(written.reason());
    // The list must still be the file that was read: one that another
    // program put in its place is not this program's to replace.
    const auto before = platform::identityOf(oldFd);
    struct stat now;
    if (!before || ::stat(path.c_str(), &now) != 0 || static_cast<std::uint64_t>(now.st_ino) != before->inode ||
        static_cast<std::uint64_t>(now.st_dev) != before->device) {
        return platform::failure("another program replaced the list meanwhile; it was left as that program made it");
    }
    EntryUpdate result;
    result.placement = placement;
    const platform::Result<> committed = out.commit();
    if (!committed && !out.committed()) return platform::failure(committed.reason());
    if (!committed) result.unsure = "its directory could not be synced: " + committed.reason();

    // Lines appended to the old list between its reading and the rename.
    std::string late;
    if (sizeOf(oldFd) > static_cast<off_t>(readSize)) {
        if (const auto read = readFrom(oldFd, static_cast<off_t>(readSize), late); !read)
            return platform::failure("lines another program added meanwhile could not be carried over: " +
                                     read.reason());
        auto appendTo = platform::openRegularFile(path, O_WRONLY | O_APPEND);
        platform::Result<> carried = appendTo ? writeAll(appendTo->get(), late) : platform::failure(appendTo.reason());
        if (carried && ::fsync(appendTo->get()) != 0) carried = errnoFailure();
        if (!carried) {
            return platform::failure("lines another program added meanwhile are only in the previous list: " +
                                     carried.reason());
        }
    }
    return result;
}

platform::Result<EntryUpdate> createList(const std::string& path, std::string_view entryLines) {
    platform::AtomicFile out(path);
    platform::Result<> written = out.open();
    if (written) written = out.write(entryLines);
    if (written) written = out.commit();
    if (!written && !out.committed()) return platform::failure(written.reason());
    EntryUpdate result;
    result.placement = EntryPlacement::Created;
    if (!written) result.unsure = "its directory could not be synced: " + written.reason();
    return result;
}

}  // namespace

platform::Result<EntryUpdate> putEntryIntoList(const std::string& listHostPath, std::string_view name,
                                               std::string_view entryLines, EntryWhenUnlisted whenUnlisted) {
    auto opened = platform::openRegularFile(listHostPath, O_RDWR | O_APPEND);
    if (!opened) {
        if (errno != ENOENT) return platform::failure(opened.reason());
        if (whenUnlisted == EntryWhenUnlisted::Leave) return EntryUpdate{};
        return createList(listHostPath, entryLines);
    }
    const int fd = opened->get();
    for (int attempt = 0; attempt < kTailAttempts; ++attempt) {
        std::string bytes;
        if (const auto read = readFrom(fd, 0, bytes); !read) return platform::failure(read.reason());
        if (holdsOverlongLine(bytes)) {
            return platform::failure("it holds a line longer than " + std::to_string(kMaxListLineLength) +
                                     " characters, so it would load cut");
        }

        // An entry the list already has is brought up to date in place of a second one.
        std::size_t groupStart = std::string::npos;
        std::size_t groupEnd = 0;
        ListLines lines(bytes);
        for (ListLine line; lines.next(line);) {
            if (groupStart == std::string::npos) {
                const std::string_view listed = fileLineName(line.text);
                if (!listed.empty() && platform::equalsIgnoreCase(listed, name)) {
                    groupStart = line.begin;
                    groupEnd = line.end;
                }
            } else if (lineKind(line.text) == LineKind::Continuation) {
                groupEnd = line.end;
            } else {
                break;
            }
        }
        if (groupStart != std::string::npos) {
            std::string updated = bytes.substr(0, groupStart);
            updated += entryLines;
            updated.append(bytes, groupEnd, std::string::npos);
            return rewrite(listHostPath, fd, bytes.size(), updated, EntryPlacement::Replaced);
        }
        if (whenUnlisted == EntryWhenUnlisted::Leave) return EntryUpdate{};

        // The loader reads up to the first end byte: an entry behind one
        // would never be read, and one behind a last line without its line
        // end would be swallowed by it.
        const std::string_view text = listText(bytes);
        const std::string separator =
            !text.empty() && text.back() != '\n' ? std::string(kListLineEnd) : std::string();
        if (text.size() < bytes.size()) {
            // The list's text without what follows its end, and the entry, take its place.
            std::string updated = std::string(text) + separator + std::string(entryLines);
            return rewrite(listHostPath, fd, bytes.size(), updated, EntryPlacement::Appended);
        }
        // The tail that was looked at must be the list's end when the entry
        // goes behind it: a line another program added since is looked at too.
        if (sizeOf(fd) != static_cast<off_t>(bytes.size())) continue;
        const std::string appended = separator + std::string(entryLines);
        if (const auto written = writeAll(fd, appended); !written) {
            // Half an entry would read back as another one; taken back only
            // while nothing else stands behind it.
            if (sizeOf(fd) <= static_cast<off_t>(bytes.size() + appended.size()))
                (void)::ftruncate(fd, static_cast<off_t>(bytes.size()));
            return platform::failure(written.reason());
        }
        EntryUpdate result;
        result.placement = EntryPlacement::Appended;
        if (::fsync(fd) != 0) result.unsure = std::string("it could not be synced: ") + std::strerror(errno);
        return result;
    }
    return platform::failure("another program kept adding to it; the entry was not added");
}

}  // namespace bw
