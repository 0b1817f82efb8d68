#pragma once
// The archive library (libarchive), reached through a table of its entry
// points that is filled when the first archive is opened: a run that opens
// none never loads it, nor the compression and XML libraries it pulls in.
// The list below is every function the archive reader uses; the probe in
// tools/ links them the ordinary way, so that the package's dependencies
// are computed from the same list.
#include <archive.h>
#include <archive_entry.h>

#include "platform/result.h"

#define BW_ARCHIVE_FUNCTIONS(X)                                                                               \
    X(archive_read_new) X(archive_read_free) X(archive_read_support_format_zip)                              \
    X(archive_read_support_format_lha) X(archive_read_support_format_rar) X(archive_read_support_format_rar5) \
    X(archive_read_support_format_7zip) X(archive_read_support_format_cab) X(archive_read_open_filename)     \
    X(archive_error_string) X(archive_read_next_header) X(archive_read_data) X(archive_entry_pathname)        \
    X(archive_entry_pathname_utf8) X(archive_entry_filetype) X(archive_entry_hardlink)                       \
    X(archive_entry_symlink) X(archive_entry_size_is_set) X(archive_entry_size) X(archive_entry_mtime_is_set) \
    X(archive_entry_mtime) X(archive_format)

namespace bw::platform {

struct ArchiveLibrary {
#define BW_ARCHIVE_ENTRY(name) decltype(&::name) name = nullptr;
    BW_ARCHIVE_FUNCTIONS(BW_ARCHIVE_ENTRY)
#undef BW_ARCHIVE_ENTRY
};

// The library's entry points, loaded once per process, or why it cannot be
// loaded.
const Result<ArchiveLibrary>& archiveLibrary();

// Asks a new reader for only the kinds a BBS carries; the bidding on a file's
// first bytes picks one, so neither the name nor a settings row has a say.
inline void supportBbsArchiveKinds(const ArchiveLibrary& la, struct archive* a) {
    la.archive_read_support_format_zip(a);
    la.archive_read_support_format_lha(a);
    la.archive_read_support_format_rar(a);
    la.archive_read_support_format_rar5(a);
    la.archive_read_support_format_7zip(a);
    la.archive_read_support_format_cab(a);
}

}  // namespace bw::platform
