/*
 * Carries a file table past the end of a run in a file of its own: a mark line describing the list
 * on disk the edits started from, then the entries as formatFileList writes them. Writing,
 * probing, loading and removing all derive the file's path from keptEditsPathOf, so they meet at
 * the same file without passing a name around. keptEditsMark and baseOfKeptEdits are two halves of
 * one format and have to change together. A file whose first line does not parse as a mark is
 * reported as no kept edits, and its contents never reach the table.
 */
#include "filelist/list_recovery.h"

#include <cinttypes>
#include <cstdio>

#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/state_directory.h"

namespace bw {

namespace {

// Has to match the ending backupPathOf gives, because recoveryPathOf cuts off this many characters
// without looking at them.
constexpr std::string_view kBackupExtension = ".BAK";
constexpr std::string_view kRecoveryExtension = ".REC";
constexpr std::string_view kKeptEditsExtension = ".kept";

// A comment line to the loader (it begins with a blank), so the file still
// reads as a list if a sysop looks at it with anything else.
constexpr std::string_view kMark = " ; Unsaved edits kept by Brindlewicket. The list they were made to: ";
constexpr std::string_view kNoList = "none";
constexpr std::string_view kUnknownList = "unknown";

// Nothing this program writes comes near this; a bigger file of that name is
// not kept edits and is not read whole into memory.
constexpr std::int64_t kLargestKeptEdits = 64 * 1024 * 1024;

// Takes bare digits only: a sign, a blank or an upper-case hex letter gives nullopt. Twenty
// characters are enough for the largest 64-bit value in decimal.
std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        const std::uint64_t next = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Dividing back exposes a wrap past 64 bits: for 18446744073709551616 the last step gives
        // next = 0, and 0 / 10 is not 1844674407370955161.
        if (next / static_cast<std::uint64_t>(base) != value) return std::nullopt;
        value = next;
    }
    return value;
}

// The first line of `bytes`, without its line end; `rest` is what follows it.
std::string_view firstLineOf(std::string_view bytes, std::string_view& rest) {
    // Without a line feed, end is npos, so the whole input becomes the line and rest is empty.
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// For callers that treat a path that cannot be told like an absent file; the reason is dropped
// here.
std::optional<std::string> recoveryHost(const platform::DriveTable& drives, const AreaRecord& area) {
    auto path = keptEditsPathOf(drives, area);
    if (!path) return std::nullopt;
    return std::move(*path);
}

// The whole recovery file when it is an ordinary file of a sane size.
std::optional<std::string> readKeptBytes(const std::string& host) {
    const auto info = platform::statFile(host);
    if (!info || info->size > kLargestKeptEdits) return std::nullopt;
    auto bytes = platform::readWholeFile(host);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace

// Only works out the name and creates nothing; writeRecoveryFile makes the directory. The name
// comes from the list's host path, so areas that share one list also share one kept file.
platform::Result<std::string> keptEditsPathOf(const platform::DriveTable& drives, const AreaRecord& area) {
    const std::string listDos = listPathOf(area);
    const auto list = platform::hostPath(drives, listDos);
    if (!list) return platform::failure(listDos + " is on a drive without a Drive line in BRINDLEW.CFG");
    auto directory = platform::stateDirectory();
    if (!directory) return directory;
    return *directory + "/" + platform::stateFileNameFor(*list, kKeptEditsExtension);
}

std::string recoveryPathOf(const AreaRecord& area) {
    std::string path = backupPathOf(area);
    // For area 7 with a fileListPath, FA7.BAK is cut to FA7 and becomes FA7.REC.
    if (path.size() >= kBackupExtension.size()) path.resize(path.size() - kBackupExtension.size());
    path += kRecoveryExtension;
    return path;
}

// Gives one of three endings: "none" for no list, "unknown" for a list whose content was not
// learned, or for example "5120 bytes, hash 00000000000000ff, open". The hash is padded to 16
// digits because the reader finds it by position.
std::string keptEditsMark(const ListOnDisk& base) {
    std::string mark(kMark);
    if (!base.existed) return mark += kNoList;
    if (!base.contentKnown) return mark += kUnknownList;
    char text[80];
    std::snprintf(text, sizeof text, "%" PRId64 " bytes, hash %016" PRIx64 ", %s", base.identity.size,
                  base.contentHash, base.openEnded ? "open" : "closed");
    return mark += text;
}

// Of the identity only the size comes back, so a later comparison has to rest on size and hash. An
// "unknown" list returns with existed set and contentKnown still false.
std::optional<ListOnDisk> baseOfKeptEdits(std::string_view line) {
    if (line.substr(0, kMark.size()) != kMark) return std::nullopt;
    line.remove_prefix(kMark.size());
    ListOnDisk base;
    if (line == kNoList) return base;
    base.existed = true;
    if (line == kUnknownList) return base;
    const std::size_t bytesAt = line.find(" bytes, hash ");
    if (bytesAt == std::string_view::npos) return std::nullopt;
    const auto size = parseUnsigned(line.substr(0, bytesAt), 10);
    line.remove_prefix(bytesAt + std::string_view(" bytes, hash ").size());
    // In "00000000000000ff, open" the digits fill places 0 to 15, the comma is at 16, and the
    // ending from 17 on keeps its leading blank.
    if (line.size() < 17 || line[16] != ',') return std::nullopt;
    const auto hash = parseUnsigned(line.substr(0, 16), 16);
    const std::string_view ending = line.substr(17);
    // The size is checked against INT64_MAX before the cast below, which could otherwise turn it
    // negative.
    if (!size || *size > static_cast<std::uint64_t>(INT64_MAX) || !hash || (ending != " open" && ending != " closed"))
        return std::nullopt;
    base.identity.size = static_cast<std::int64_t>(*size);
    base.contentKnown = true;
    base.contentHash = *hash;
    base.openEnded = ending == " open";
    return base;
}

platform::Result<KeptEditsWritten> writeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                                                     const FileTable& table, int last, std::string_view noDescription,
                                                     const ListOnDisk& base) {
    const auto host = keptEditsPathOf(drives, area);
    if (!host) return platform::failure("Cannot tell where to keep them: " + host.reason());
    if (const auto made = platform::makeStateDirectory(); !made)
        return platform::failure("Cannot make the state directory: " + made.reason());
    platform::AtomicFile file(*host);
    platform::Result<> written = file.open();
    // The mark goes first and with its line end, since keptEditsExist looks for a complete first
    // line. Each step runs only if the one before it worked, so a failed write is never committed.
    if (written) written = file.write(keptEditsMark(base) + "\r\n");
    if (written) written = file.write(formatFileList(table, last, noDescription));
    if (written) written = file.commit();
    // committed() separates the two kinds of failure: before the rename the edits are not kept and
    // the call fails, after it they are and the reason becomes the note.
    if (!written && !file.committed())
        return platform::failure("Cannot write " + *host + (written.reason().empty() ? "" : ": " + written.reason()));
    // In place, though its directory's sync failed: it is there to be offered.
    return KeptEditsWritten{written.reason()};
}

bool recoveryFileExists(const platform::DriveTable& drives, const AreaRecord& area) {
    const auto host = recoveryHost(drives, area);
    return host && platform::isOrdinaryFile(*host);
}

bool keptEditsExist(const platform::DriveTable& drives, const AreaRecord& area) {
    const auto host = recoveryHost(drives, area);
    if (!host || !platform::isOrdinaryFile(*host)) return false;
    // The mark is all that is looked at: the first line, which is short.
    platform::FileHandle file = platform::FileHandle::open(*host, "rb");
    if (!file) return false;
    char head[256];
    // The longest mark with its line end is under 130 bytes, so 256 hold it whole. A first line
    // that does not end within them is no mark.
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    std::string_view rest;
    const std::string_view bytes(head, got);
    return bytes.find('\n') != std::string_view::npos && baseOfKeptEdits(firstLineOf(bytes, rest)).has_value();
}

// The table is touched only after the mark has parsed; every earlier return leaves it as it was,
// with load.opened unset.
KeptEdits loadRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                           std::string_view noDescription, FileTable& table) {
    KeptEdits kept;
    const auto host = recoveryHost(drives, area);
    const auto bytes = host ? readKeptBytes(*host) : std::nullopt;
    if (!bytes) return kept;
    std::string_view rest;
    const auto base = baseOfKeptEdits(firstLineOf(*bytes, rest));
    if (!base) return kept;
    // An empty download path, or one that maps to no host path, falls back to the current
    // directory, so the entries still load.
    const auto directory = area.downloadPath.empty() ? std::optional<std::string>(".")
                                                     : platform::hostPath(drives, area.downloadPath);
    kept.load = parseAppendedLines(rest, noDescription, table, -1,
                                   directory && !directory->empty() ? *directory : std::string("."));
    // The lines were parsed from memory, so opened is set here to tell the caller that kept edits
    // were found.
    kept.load.opened = true;
    kept.base = *base;
    return kept;
}

// An absent file counts as success, so this can be called without a check first. The mark is not
// consulted: an ordinary file of that name goes either way.
platform::Result<> removeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area) {
    const auto host = recoveryHost(drives, area);
    if (!host || !platform::isOrdinaryFile(*host)) return {};
    return platform::removeFile(*host);
}

}  // namespace bw
