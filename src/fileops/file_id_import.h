#pragma once
// FILE_ID.DIZ: the description an archive carries for itself, taken out with
// the archiver whose signature the file shows and turned into a description
// (each line of the file one description line).
#include <string>
#include <string_view>

#include <cstdint>

#include "fileops/context.h"

namespace bw::fileops {

// No file an archiver extracts for the import may grow past this: a
// FILE_ID.DIZ that unpacks to gigabytes stops the archiver, told.
constexpr std::uint64_t kMostExtractedBytes = std::uint64_t{4} * 1024 * 1024;

// The description a FILE_ID.DIZ's bytes give: its lines in order, each
// without its line end, joined by 0xA7 (none before the first or after the
// last). CR bytes are dropped and a byte 0x1A ends the text. A text longer
// than a description holds (1535) is cut at the last line end that lets it
// fit; a first line that alone is too long is cut at 1535.
std::string descriptionFromDiz(std::string_view bytes);

// Reads the FILE_ID.DIZ at `hostPath` into a description as above, reading no
// more of it than the description can hold. False when it is not an ordinary
// file (a link is not followed) or cannot be opened or read.
bool readDizFile(const std::string& hostPath, std::string& description);

// Removes every FILE_ID.DIZ (in any case of the name) from the host directory
// (empty: the current directory). False when one could not be removed.
bool removeFileIdDiz(const std::string& hostDirectory);

// Imports the entry's FILE_ID.DIZ and returns the description to store: the
// imported text when an archiver ran and left a FILE_ID.DIZ in the work
// directory, otherwise the entry's current description unchanged. The table
// is not changed; the caller compares and stores.
//
// On a match it tells the operator that it reads the file's FILE_ID.DIZ,
// runs the command confined to the work directory (without one, a private
// directory made for the run and removed after it) and to
// kMostExtractedBytes per file, and waits. A ZIP archive is extracted only
// by the unZIP row: with only a ZIP packer configured it is left alone. Any
// FILE_ID.DIZ in the work directory is removed before and after; when an old
// one cannot be removed nothing is run, so a stale one is never read. An
// archive whose description cannot be read (encrypted, cut short, damaged,
// past a bound) is told to the operator with the cause.
std::string importFileIdDiz(const Context& context, const FileTable& table, int position,
                            std::string_view downloadPath);

// What an import found, for the operator to be told why nothing changed.
enum class FileIdOutcome {
    Found,           // a FILE_ID.DIZ was read (its text may equal the description)
    NoFileIdDiz,     // an archive that holds none
    NotArchive,      // the file opens no kind of archive the table knows
    ArchiverNotSet,  // an archive of `kind` that no configured archiver extracts
    FileMissing,     // the file is not in the area's directory
};
struct FileIdImport {
    std::string description;
    FileIdOutcome outcome = FileIdOutcome::NoFileIdDiz;
    std::string kind;  // ArchiverNotSet: "ARJ"
};
// importFileIdDiz, and what it found.
FileIdImport importFileIdDizTold(const Context& context, const FileTable& table, int position,
                                 std::string_view downloadPath);

}  // namespace bw::fileops
