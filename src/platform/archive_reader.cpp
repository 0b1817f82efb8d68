/*
 * Reads archives member by member through libarchive. Listing and searching both open a reader,
 * step it with nextHeader and read a member's data, if at all, before the next step, because the
 * reader only moves forward. The entry pointer belongs to the reader and is refilled at each
 * header, so whatever must last is copied out. Failures come back as text in the result's error
 * field. The signature test at the end stands apart: it judges bytes already in memory and opens
 * nothing.
 */
#include "platform/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "platform/dos_path.h"

namespace bw::platform {
namespace {

// A bound on the headers one search walks, so that a crafted archive of
// endless empty members cannot keep the program busy.
constexpr std::size_t kMaxHeaders = 65536;
constexpr int kMaxRetries = 8;
constexpr std::size_t kBlockSize = 16384;

using ArchiveHandle = std::unique_ptr<struct archive, int (*)(struct archive*)>;

// Returns an empty handle with error set on failure. Otherwise the handle owns the reader and
// frees it on whichever path the caller leaves.
ArchiveHandle openReader(const std::string& hostPath, std::string& error) {
    ArchiveHandle handle(archive_read_new(), &archive_read_free);
    if (!handle) {
        error = "out of memory";
        return handle;
    }
    struct archive* a = handle.get();
    // Only the kinds a BBS carries; the bidding on the file's first bytes
    // picks one, so neither the name nor a settings row has a say.
    archive_read_support_format_zip(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_cab(a);
    // No decompression filter is enabled above, so an archive wrapped in another compression, such
    // as gzip, is not unwrapped.
    if (archive_read_open_filename(a, hostPath.c_str(), kBlockSize) != ARCHIVE_OK) {
        const char* why = archive_error_string(a);
        error = why != nullptr ? why : "not an archive of a kind this program reads";
        // The message belongs to the reader, so it has to be copied into error before this frees
        // it.
        handle.reset();
    }
    return handle;
}

std::string errorOf(struct archive* a, const char* fallback) {
    const char* why = archive_error_string(a);
    return why != nullptr && *why != '\0' ? why : fallback;
}

// The next header; false at the end or on a failure (error set then).
bool nextHeader(struct archive* a, struct archive_entry*& entry, bool& failed, std::string& error) {
    failed = false;
    for (int attempt = 0; attempt < kMaxRetries; ++attempt) {
        const int status = archive_read_next_header(a, &entry);
        // A warning still delivers a usable entry, so it counts as success.
        if (status == ARCHIVE_OK || status == ARCHIVE_WARN) return true;
        if (status == ARCHIVE_EOF) return false;
        // Asks again for the header; after kMaxRetries such answers in a row the loop ends and the
        // archive counts as failed.
        if (status == ARCHIVE_RETRY) continue;
        break;
    }
    failed = true;
    error = errorOf(a, "the archive's headers cannot be read");
    return false;
}

// The first call gives null when the stored name cannot be expressed in the current locale; the
// UTF-8 form is tried next. A member without either gets an empty name.
std::string entryName(struct archive_entry* entry) {
    if (const char* name = archive_entry_pathname(entry)) return name;
    if (const char* name = archive_entry_pathname_utf8(entry)) return name;
    return {};
}

// The name without leading "./" parts, or empty when it lies inside a folder.
std::string_view topLevelName(std::string_view name) {
    while (name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name.remove_prefix(2);
    if (name.find_first_of("/\\") != std::string_view::npos) return {};
    return name;
}

bool isPlainFileMember(struct archive_entry* entry) {
    // A hard link can carry the regular file type while holding no data of its own, so the type
    // alone does not decide.
    return archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr &&
           archive_entry_symlink(entry) == nullptr;
}

bool readData(struct archive* a, std::size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    char block[kBlockSize];
    while (out.size() < maxBytes) {
        // Keeps the total within the bound: with maxBytes 20000 the first request is for 16384
        // bytes and the next for at most 3616.
        const std::size_t want = std::min(sizeof block, maxBytes - out.size());
        const la_ssize_t got = archive_read_data(a, block, want);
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
    char block[kBlockSize];
    for (;;) {
        const la_ssize_t got = archive_read_data(a, block, sizeof block);
        if (got == 0) return true;
        if (got < 0) {
            error = errorOf(a, "a member cannot be read");
            return false;
        }
    }
}

}  // namespace

ArchiveListing listArchive(const std::string& hostPath, ArchiveCheck check, std::size_t maxMembers) {
    ArchiveListing listing;
    ArchiveHandle handle = openReader(hostPath, listing.error);
    if (!handle) return listing;
    struct archive* a = handle.get();
    struct archive_entry* entry = nullptr;
    bool failed = false;
    while (nextHeader(a, entry, failed, listing.error)) {
        // Tested only once a further header has arrived, so an archive with exactly maxMembers
        // members is not marked as cut. A cut listing still counts as opened.
        if (listing.members.size() >= maxMembers) {
            listing.cut = true;
            break;
        }
        ArchiveMember member;
        member.name = entryName(entry);
        member.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        member.modified = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
        member.directory = archive_entry_filetype(entry) == AE_IFDIR;
        listing.members.push_back(std::move(member));
        // The member is already in the list here, so after a failed check the last one listed is
        // the damaged one.
        if (check == ArchiveCheck::contents && !readThrough(a, listing.error)) {
            failed = true;
            break;
        }
    }
    listing.opened = !failed;
    return listing;
}

MemberRead readTopLevelMember(const std::string& hostPath, const std::vector<std::string_view>& wantedNames,
                              std::size_t maxBytes) {
    MemberRead result;
    ArchiveHandle handle = openReader(hostPath, result.error);
    if (!handle) return result;
    struct archive* a = handle.get();
    struct archive_entry* entry = nullptr;
    bool failed = false;
    std::size_t headers = 0;
    // Index 0 is the best possible match, so the search stops there; any other match keeps it
    // going for a better name.
    while (result.found != 0 && headers++ < kMaxHeaders && nextHeader(a, entry, failed, result.error)) {
        if (!isPlainFileMember(entry)) continue;
        // This copy must outlive top, which is a view into it.
        const std::string name = entryName(entry);
        const std::string_view top = topLevelName(name);
        if (top.empty()) continue;
        // Once something is found, only names ranked before it are compared. With wanted names A,
        // B and an archive holding B then A, B is read first (found 1), then A replaces it (found
        // 0). A second B would be ignored.
        const int limit = result.found < 0 ? static_cast<int>(wantedNames.size()) : result.found;
        for (int k = 0; k < limit; ++k) {
            if (!equalsIgnoreCase(top, wantedNames[static_cast<std::size_t>(k)])) continue;
            // Read into a separate string, so that a failure on a better-ranked member leaves the
            // bytes already found untouched.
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
            break;
        }
    }
    // What was found stands even when a later header is damaged.
    result.opened = !failed || result.found >= 0;
    if (result.opened && result.found >= 0) result.error.clear();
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
