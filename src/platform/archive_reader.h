#pragma once
// Archives read in the program itself (ZIP, LZH/LHA, RAR, 7z, CAB), told
// apart by their content alone. Nothing is extracted to disk and no process
// is started; what a member holds is read into memory, never more than the
// caller's bound.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bw::platform {

struct ArchiveMember {
    std::string name;          // as the archive stores it, '/' between folders
    std::int64_t size = -1;    // uncompressed bytes; -1 when the archive does not say
    std::time_t modified = 0;  // 0 when the archive does not say
    bool directory = false;
};

struct ArchiveListing {
    std::vector<ArchiveMember> members;
    bool cut = false;     // more members than the bound; the rest are not listed
};

// How far a listing looks: the headers only, or every member's contents too
// (each read through to its end, so that a damaged or cut archive shows).
enum class ArchiveCheck { Headers, Contents };

// Every member of the archive at `hostPath`, in archive order, at most
// `maxMembers` of them; a failure, in plain words, when the file is no
// archive of a readable kind or its headers (or with `contents`, a member's
// contents) cannot all be read.
Result<ArchiveListing> listArchive(const std::string& hostPath, ArchiveCheck check = ArchiveCheck::Headers,
                           std::size_t maxMembers = 65536);

struct MemberRead {
    bool opened = false;  // the archive could be read as far as the search went
    std::string error;
    int found = -1;       // index into the wanted names of the member read, -1 none
    std::string bytes;    // its first bytes, at most the bound
    bool cut = false;     // the search stopped at its bound of unpacked data (error says so)
};

// How much a search may unpack to get past the members before the one it
// looks for: a solid archive with gigabytes before its FILE_ID.DIZ costs no
// more than this.
constexpr std::uint64_t kMostUnpackedToSearch = std::uint64_t{128} * 1024 * 1024;

// Looks for a member at the top level of the archive (not inside a folder)
// whose name equals one of `wantedNames` without regard to case, and reads
// the first `maxBytes` of it. An earlier name in the list wins over a later
// one wherever the members stand. Only plain file members count: a
// directory, a link or a device is no match. Members passed over in a solid
// kind count against `maxUnpacked`; past it the search stops, told.
MemberRead readTopLevelMember(const std::string& hostPath, const std::vector<std::string_view>& wantedNames,
                              std::size_t maxBytes, std::uint64_t maxUnpacked = kMostUnpackedToSearch);

// Reads the first `maxBytes` of the member at `index` of the archive's
// headers, as listArchive counts them; `found` is 0 when it was read, -1
// when the archive has no such member or it is no plain file.
MemberRead readMemberAt(const std::string& hostPath, std::size_t index, std::size_t maxBytes);

// Whether the bytes a file begins with look like an archive this reader knows.
bool looksLikeReadableArchive(std::string_view leadingBytes);

}  // namespace bw::platform
