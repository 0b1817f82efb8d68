#pragma once
// What an Import run found and did, area by area: the files it adds, and
// every file or area it leaves alone with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "platform/files.h"

namespace bw::batch {

struct ImportAreaRef {
    int record = 0;  // recordPosition in SYSFILE.DAT
    int number = 0;  // the BBS's area number
    std::string name;
};

// Why a file or an area is left alone.
enum class LeftReason {
    Settling,      // modified too recently: an upload may still be arriving
    Duplicate,     // (NoDupes) the same bytes are listed already
    BadName,       // no name a list can hold
    Full,          // the list has no room left for it
    Gone,          // it went from the directory before it could be listed
    NoDirectory,   // the area's directory cannot be read
    Unreadable,    // the list exists but cannot be read
    Cut,           // the list does not load whole: saving would lose its end
    Unwritable,    // the new list could not be written
    Changed,       // another program kept changing the list while it was saved
    Locked,        // another run kept the list's directory Locked
};

// The word a script sees for each reason.
const char* reasonWord(LeftReason reason);
// Whether a reason means the area could not be read or written (exit code 1).
bool isFailure(LeftReason reason);

struct LeftAlone {
    std::string name;  // empty for the whole area
    LeftReason reason = LeftReason::Settling;
    std::string detail;  // plain words
};

struct Twin {
    ImportAreaRef area;
    std::string name;
};

struct NewFile {
    platform::FileInfo file;
    std::string hostPath;
    std::optional<Twin> twin;  // a file already listed (or added before it) with the same bytes
    FileRecord entry;          // as O makes it, once described
    std::vector<std::string> notes;  // what went wrong while it was described (it is listed all the same)
};

struct AreaImport {
    AreaRecord record;
    ImportAreaRef ref;
    std::string directoryHost;  // absolute, for the archivers run elsewhere
    std::vector<NewFile> files; // in the order of their upper-case names
    std::vector<LeftAlone> left;
    int added = 0;              // written (or, in a dry run, that would be)
    std::string savedWarning;   // written, but something after it failed (the backup, a sync)
    // The program's own temporary names in the directory, as its listing
    // showed them: unfinished files of the program's may lie there.
    std::vector<std::string> temporaries;
    std::string listDirectoryHost;  // the list's directory, when it is not the area's own
};

}  // namespace bw::batch
