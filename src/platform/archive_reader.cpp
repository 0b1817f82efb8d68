#include "platform/archive_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/archive_library.h"
#include "platform/dos_path.h"

namespace bw::platform {
namespace {

// A bound on the headers one search walks, so that a crafted archive of
// endless empty members cannot keep the program busy.
constexpr std::size_t kMaxHeaders = 65536;
constexpr int kMaxRetries = 8;
constexpr std::size_t kBlockSize = 16384;

using ArchiveHandle = std::unique_ptr<struct archive, int (*)(struct archive*)>;

// The library's words for a file that is no archive of the kinds asked for.
constexpr char kUnrecognized[] = "Unrecognized archive format";
// How far before its end the library looks for a ZIP archive's end record
// (the one kind it may find anywhere but at the start: behind a
// self-extractor or other leading bytes).
constexpr std::size_t kZipEndWindow = 16384;

bool beginsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

// False only for a file the library would certainly refuse as no archive:
// its first bytes are no archive's, no self-extractor's (whose archive the
// library seeks inside), and no ZIP end record lies in its last bytes.
// Handing such a file to the library costs its whole setup and a scan of
// the file's start, for every file of a tree full of them. Whatever cannot
// be told here (a file that cannot be opened or read) goes to the library,
// which gives its own reason.
bool mayBeArchive(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return true;
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
    char leading[16];
    const ssize_t got = ::pread(fd, leading, sizeof leading, 0);
    if (got < 0) return true;
    const std::string_view head(leading, static_cast<std::size_t>(got));
    if (looksLikeReadableArchive(head) || beginsWith(head, "PK") || beginsWith(head, "MZ") ||
        beginsWith(head, "\x7F" "ELF"))
        return true;
    const auto size = static_cast<std::size_t>(st.st_size);
    const std::size_t window = std::min(size, kZipEndWindow);
    char tail[kZipEndWindow];
    if (::pread(fd, tail, window, static_cast<off_t>(size - window)) != static_cast<ssize_t>(window)) return true;
    return std::string_view(tail, window).find(std::string_view("PK\x05\x06", 4)) != std::string_view::npos;
}

// The library's entry points; only reached once openReader() has loaded them.
const ArchiveLibrary& loaded() { return *archiveLibrary(); }

int freeNothing(struct archive*) { return ARCHIVE_OK; }

ArchiveHandle openReader(const std::string& hostPath, std::string& error) {
    if (!mayBeArchive(hostPath)) {
        error = kUnrecognized;
        return ArchiveHandle(nullptr, &freeNothing);
    }
    const Result<ArchiveLibrary>& library = archiveLibrary();
    if (!library) {
        error = library.reason();
        return ArchiveHandle(nullptr, &freeNothing);
    }
    const ArchiveLibrary& la = *library;
    ArchiveHandle handle(la.archive_read_new(), la.archive_read_free);
    if (!handle) {
        error = "out of memory";
        return handle;
    }
    struct archive* a = handle.get();
    supportBbsArchiveKinds(la, a);
    if (la.archive_read_open_filename(a, hostPath.c_str(), kBlockSize) != ARCHIVE_OK) {
        const char* why = la.archive_error_string(a);
        error = why != nullptr ? why : "not an archive of a kind this program reads";
        handle.reset();
    }
    return handle;
}

std::string errorOf(struct archive* a, const char* fallback) {
    const ArchiveLibrary& la = loaded();
    const char* why = la.archive_error_string(a);
    return why != nullptr && *why != '\0' ? why : fallback;
}

// An archive opened for reading and walked header by header. `error` (the
// caller's) is told why it cannot be opened or why a header cannot be read.
class HeaderWalk {
public:
    HeaderWalk(const std::string& hostPath, std::string& error)
        : handle_(openReader(hostPath, error)), error_(error) {}

    bool opened() const { return static_cast<bool>(handle_); }
    struct archive* archive() const { return handle_.get(); }

    // The next header; false at the end or on a failure (failed() then).
    bool next() {
        const ArchiveLibrary& la = loaded();
        failed_ = false;
        for (int attempt = 0; attempt < kMaxRetries; ++attempt) {
            const int status = la.archive_read_next_header(handle_.get(), &entry_);
            if (status == ARCHIVE_OK || status == ARCHIVE_WARN) return true;
            if (status == ARCHIVE_EOF) return false;
            if (status == ARCHIVE_RETRY) continue;
            break;
        }
        failed_ = true;
        error_ = errorOf(handle_.get(), "the archive's headers cannot be read");
        return false;
    }
    // The header next() last gave.
    struct archive_entry* entry() const { return entry_; }
    bool failed() const { return failed_; }

private:
    ArchiveHandle handle_;
    std::string& error_;
    struct archive_entry* entry_ = nullptr;
    bool failed_ = false;
};

std::string entryName(struct archive_entry* entry) {
    const ArchiveLibrary& la = loaded();
    if (const char* name = la.archive_entry_pathname(entry)) return name;
    if (const char* name = la.archive_entry_pathname_utf8(entry)) return name;
    return {};
}

// The name without leading "./" parts, or empty when it lies inside a folder.
std::string_view topLevelName(std::string_view name) {
    while (name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name.remove_prefix(2);
    if (name.find_first_of("/\\") != std::string_view::npos) return {};
    return name;
}

bool isPlainFileMember(struct archive_entry* entry) {
    const ArchiveLibrary& la = loaded();
    return la.archive_entry_filetype(entry) == AE_IFREG && la.archive_entry_hardlink(entry) == nullptr &&
           la.archive_entry_symlink(entry) == nullptr;
}

bool readData(struct archive* a, std::size_t maxBytes, std::string& out, std::string& error) {
    const ArchiveLibrary& la = loaded();
    out.clear();
    char block[kBlockSize];
    while (out.size() < maxBytes) {
        const std::size_t want = std::min(sizeof block, maxBytes - out.size());
        const la_ssize_t got = la.archive_read_data(a, block, want);
        if (got < 0) {
            error = errorOf(a, "the member cannot be read");
            return false;
        }
        if (got == 0) break;
        out.append(block, static_cast<std::size_t>(got));
    }
    return true;
}

// Reads a member's contents to their end, which checks them as the archive
// kind allows (CRCs, lengths).
bool readThrough(struct archive* a, std::string& error) {
    const ArchiveLibrary& la = loaded();
    char block[kBlockSize];
    for (;;) {
        const la_ssize_t got = la.archive_read_data(a, block, sizeof block);
        if (got == 0) return true;
        if (got < 0) {
            error = errorOf(a, "a member cannot be read");
            return false;
        }
    }
}

// The kinds whose members are unpacked one after the other in one stream
// (solid 7z and RAR, CAB folders): getting past a member unpacks it.
bool unpacksToPass(int format) {
    const int family = format & ARCHIVE_FORMAT_BASE_MASK;
    return family == ARCHIVE_FORMAT_7ZIP || family == ARCHIVE_FORMAT_RAR || family == ARCHIVE_FORMAT_RAR_V5 ||
           family == ARCHIVE_FORMAT_CAB;
}

}  // namespace

Result<ArchiveListing> listArchive(const std::string& hostPath, ArchiveCheck check, std::size_t maxMembers) {
    ArchiveListing listing;
    std::string error;
    HeaderWalk walk(hostPath, error);
    if (!walk.opened()) return failure(error);
    const ArchiveLibrary& la = loaded();
    bool memberUnread = false;
    while (walk.next()) {
        if (listing.members.size() >= maxMembers) {
            listing.cut = true;
            break;
        }
        struct archive_entry* entry = walk.entry();
        ArchiveMember member;
        member.name = entryName(entry);
        member.size = la.archive_entry_size_is_set(entry) ? la.archive_entry_size(entry) : -1;
        member.modified = la.archive_entry_mtime_is_set(entry) ? la.archive_entry_mtime(entry) : 0;
        member.directory = la.archive_entry_filetype(entry) == AE_IFDIR;
        listing.members.push_back(std::move(member));
        if (check == ArchiveCheck::Contents && !readThrough(walk.archive(), error)) {
            memberUnread = true;
            break;
        }
    }
    if (walk.failed() || memberUnread) return failure(error);
    return listing;
}

MemberRead readTopLevelMember(const std::string& hostPath, const std::vector<std::string_view>& wantedNames,
                              std::size_t maxBytes, std::uint64_t maxUnpacked) {
    MemberRead result;
    HeaderWalk walk(hostPath, result.error);
    if (!walk.opened()) return result;
    struct archive* a = walk.archive();
    std::size_t headers = 0;
    std::uint64_t unpackedBefore = 0;  // what was passed over in a kind that unpacks it to get past it
    std::int64_t passedSize = 0;
    while (result.found != 0 && headers++ < kMaxHeaders) {
        // Passing a member of a solid kind unpacks it: the search stops
        // before it has unpacked more than its bound.
        unpackedBefore += static_cast<std::uint64_t>(std::max<std::int64_t>(passedSize, 0));
        if (unpackedBefore > maxUnpacked) {
            if (result.found < 0) {
                result.error = "its members before FILE_ID.DIZ unpack to more than " +
                               std::to_string(maxUnpacked / (1024 * 1024)) +
                               " MB, more than is unpacked to look for it";
                result.cut = true;
                return result;
            }
            break;
        }
        passedSize = 0;
        if (!walk.next()) break;
        struct archive_entry* entry = walk.entry();
        const ArchiveLibrary& la = loaded();
        if (unpacksToPass(la.archive_format(a)) && la.archive_entry_size_is_set(entry))
            passedSize = la.archive_entry_size(entry);
        if (!isPlainFileMember(entry)) continue;
        const std::string name = entryName(entry);
        const std::string_view top = topLevelName(name);
        if (top.empty()) continue;
        const int limit = result.found < 0 ? static_cast<int>(wantedNames.size()) : result.found;
        for (int k = 0; k < limit; ++k) {
            if (!equalsIgnoreCase(top, wantedNames[static_cast<std::size_t>(k)])) continue;
            std::string bytes;
            if (!readData(a, maxBytes, bytes, result.error)) {
                // A member that cannot be read (encrypted, damaged) ends the
                // search; what was found before it stands.
                result.opened = result.found >= 0;
                if (result.opened) result.error.clear();
                return result;
            }
            result.found = k;
            result.bytes = std::move(bytes);
            passedSize = static_cast<std::int64_t>(result.bytes.size());
            break;
        }
    }
    // What was found stands even when a later header is damaged.
    result.opened = !walk.failed() || result.found >= 0;
    if (result.opened && result.found >= 0) result.error.clear();
    return result;
}

MemberRead readMemberAt(const std::string& hostPath, std::size_t index, std::size_t maxBytes) {
    MemberRead result;
    HeaderWalk walk(hostPath, result.error);
    if (!walk.opened()) return result;
    for (std::size_t at = 0; at <= index && at < kMaxHeaders; ++at) {
        if (!walk.next()) {
            result.opened = !walk.failed();
            if (!walk.failed()) result.error = "the archive has no such member";
            return result;
        }
    }
    result.opened = true;
    if (!isPlainFileMember(walk.entry())) {
        result.error = "it is no plain file";
        return result;
    }
    if (!readData(walk.archive(), maxBytes, result.bytes, result.error)) return result;
    result.found = 0;
    return result;
}

bool looksLikeReadableArchive(std::string_view b) {
    auto at = [&](std::size_t offset, std::string_view signature) {
        // The length test comes first because substr throws when the offset lies past the end;
        // input that is too short simply does not match.
        return b.size() >= offset + signature.size() && b.substr(offset, signature.size()) == signature;
    };
    // The second ZIP signature is the end record, with which an archive without members begins.
    // LHA's method id follows two other header bytes, hence offset 2.
    return at(0, std::string_view("PK\x03\x04", 4)) || at(0, std::string_view("PK\x05\x06", 4)) ||
           at(2, "-lh") || at(2, "-lz") || at(0, "Rar!\x1A\x07") ||
           at(0, std::string_view("7z\xBC\xAF\x27\x1C", 6)) || at(0, "MSCF");
}

}  // namespace bw::platform
