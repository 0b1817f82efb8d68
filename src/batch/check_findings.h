#pragma once
// What the health report finds: plain records, one per finding, in the order
// they are reported (each area's in list order, then the duplicates).
#include <cstdint>
#include <string>
#include <vector>

namespace bw::batch {

enum class FindingKind {
    Missing,         // listed, not on disk
    Unlisted,        // on disk, not in the list
    Empty,           // a file of 0 bytes on disk
    BadName,         // a listed name that is no plain file name
    CutList,         // the loader would cut the list
    NoDirectory,     // the area's directory does not exist
    NoList,          // the area's list does not exist
    UnreadableList,  // the list exists but cannot be read
    BadArchive,      // an archive the program cannot read (the Archives option)
    Temporary,       // a temporary file of this program whose writer is gone (an interrupted save or copy)
    Duplicate,       // the same contents under several names or areas
};

struct AreaRef {
    int record = 0;  // position in SYSFILE.DAT, 1-based
    int number = 0;  // the BBS's area number
    std::string name;
};

struct DuplicateFile {
    AreaRef area;
    std::string name;
};

struct Finding {
    FindingKind kind = FindingKind::Missing;
    AreaRef area;             // every kind but duplicate
    std::string name;         // the file, as listed or as on disk
    std::string path;         // the DOS path of a directory or list
    std::string hostPath;     // where `path` is on the host; empty when its drive has no Drive line
    std::string reason;       // why a list or archive cannot be read, or what the cut is
    std::int64_t size = 0;    // duplicate: the size of each copy
    std::vector<DuplicateFile> files;  // duplicate: every copy, in area order
};

struct AreaSummary {
    AreaRef area;
    int listed = 0;    // entries that name a file
    int onDisk = 0;    // ordinary files in the directory that a list may name
    int findings = 0;  // findings in this area (duplicates not counted)
};

struct CheckReport {
    std::vector<Finding> findings;  // area findings in area order, then the duplicates
    std::vector<AreaSummary> areas;
    int areasInFile = 0;  // records in SYSFILE.DAT
};

}  // namespace bw::batch
