#pragma once
// The operator's archive shell and picture viewer, started on the entry's
// file; the program waits for each. The browser redraws its whole screen
// afterwards (the program may have written over it). Each says whether it
// started its program and, when it did not, why, for the browser to tell.
#include <string>
#include <string_view>

#include "fileops/context.h"

namespace bw::fileops {

enum class LaunchOutcome {
    Started,           // the program ran; its exit status is its own affair
    NotConfigured,     // ArchiveShell or JPG-View is empty
    FileMissing,       // no such ordinary file in the area's directory
    FileUnreadable,    // the file exists but cannot be opened (`reason` says why)
    NotJpeg,           // the viewer: the file is no JPEG picture at all
    JpegWithoutJfif,   // the viewer: a JPEG without the JFIF header (a camera's Exif picture)
    NotArchive,        // the shell: the file is of no kind an archiver row knows
    RowNotConfigured,  // the shell: an archive of a kind (`kind`) whose row from ZIP on is not set
    NotStarted,        // the command interpreter could not start the program (`exitStatus` says how)
};

struct Launch {
    LaunchOutcome outcome = LaunchOutcome::Started;
    std::string reason;   // FileUnreadable: the system's words
    int exitStatus = 0;   // Started and NotStarted: what running the command line returned
    std::string kind;     // RowNotConfigured: the row's keyword, which is also its type ("ZIP", "ARJ")
};

// An entry's file found in its area's directory and its first bytes read.
struct AreaFileHead {
    LaunchOutcome outcome = LaunchOutcome::Started;  // Started: both worked; else FileMissing or FileUnreadable
    std::string reason;                              // FileUnreadable: the system's words
    std::string hostPath;
    std::string leadingBytes;
};
AreaFileHead readAreaFileHead(const Settings& settings, std::string_view downloadPath, std::string_view name,
                              std::size_t count);

// The command interpreter's own answers when it cannot start a program: 127
// "not found", 126 "found but cannot be run", -1 no interpreter at all.
bool programWasNotStarted(int exitStatus);

// Runs ArchiveShell on the file when its first bytes match a configured
// archiver row from ZIP (row 1) on; the unZIP row is not consulted, so a ZIP
// archive opens only when a ZIP packer is configured. Otherwise nothing is
// run. Does nothing when ArchiveShell is empty.
Launch openArchiveShell(const Context& context, const FileTable& table, int position,
                        std::string_view downloadPath);

// Runs JPG-View on the file when it is a JFIF picture; otherwise nothing is
// run. Does nothing when JPG-View is empty.
Launch viewPicture(const Context& context, const FileTable& table, int position, std::string_view downloadPath);

}  // namespace bw::fileops
