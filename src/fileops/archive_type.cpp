/*
 * Reads a file's first bytes and finds the archiver row whose signature occurs in them. Both row
 * searches share scanRows and differ only in whether a row without a program counts, while
 * archiveKindOf searches a fixed keyword table and ignores the settings.
 */
#include "fileops/archive_type.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_handle.h"
#include "platform/files.h"

namespace bw::fileops {

platform::Result<std::string> tryReadLeadingBytes(const std::string& hostPath, std::size_t count) {
    const platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return platform::failure(platform::lastErrorText());
    std::string bytes(count, '\0');
    // A read error is not told apart from a short file: both just give fewer bytes.
    const std::size_t got = std::fread(bytes.data(), 1, count, file.get());
    bytes.resize(got);
    return bytes;
}

std::string readLeadingBytes(const std::string& hostPath, std::size_t count) {
    platform::Result<std::string> bytes = tryReadLeadingBytes(hostPath, count);
    return bytes ? std::move(*bytes) : std::string();
}

namespace {

int scanRows(const Settings& settings, std::string_view leadingBytes, int firstRow, bool needsProgram) {
    for (int row = std::max(firstRow, 0); row < kArchiverRows; ++row) {
        const ArchiverEntry& entry = settings.archivers[static_cast<std::size_t>(row)];
        // An empty signature is found at offset 0 of any bytes, so without this test a blank row
        // would match every file.
        if (entry.signature.empty() || (needsProgram && entry.program.empty())) continue;
        if (leadingBytes.find(entry.signature) != std::string_view::npos) return row;
    }
    return -1;
}

}  // namespace

int matchArchiverRow(const Settings& settings, std::string_view leadingBytes, int firstRow) {
    // A keyword given without a program would run the archive's path as a command.
    return scanRows(settings, leadingBytes, firstRow, true);
}

const ArchiverKeyword* archiveKindOf(std::string_view leadingBytes, int firstRow) {
    for (const ArchiverKeyword& kind : kArchiverKeywords) {
        // The first match in table order wins, even if a later keyword has a lower row.
        if (kind.row >= firstRow && leadingBytes.find(kind.signature) != std::string_view::npos) return &kind;
    }
    return nullptr;
}

int recogniseArchiverRow(const Settings& settings, std::string_view leadingBytes, int firstRow) {
    return scanRows(settings, leadingBytes, firstRow, false);
}

}  // namespace bw::fileops
