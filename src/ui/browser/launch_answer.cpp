/*
 * Puts the outcome of starting a viewer or archive shell into one sentence for the status row.
 * pictureAnswer and archiveShellAnswer each word the outcomes of their own key and pass the rest
 * to fileAnswer, while notStarted explains a failed start for both. An empty string means there is
 * nothing to tell, so callers can test for it.
 */
#include "ui/browser/launch_answer.h"

namespace bw::ui {

namespace {

using fileops::LaunchOutcome;

// `what` is the setting that names the program: where the operator mends it.
std::string notStarted(std::string_view what, std::string_view command, int exitStatus) {
    const std::string program = "\"" + programOf(command) + "\"";
    // 127 and 126 are the shell's statuses for a command not found and one found but not
    // executable; any other gets the general words.
    std::string why = exitStatus == 127   ? program + " was not found"
                      : exitStatus == 126 ? program + " cannot be run"
                                          : "the system did not run it";
    return std::string(what) + " could not be started: " + why;
}

// The answers that V and A share: the file itself could not be looked at.
std::string fileAnswer(const fileops::Launch& launch, std::string_view name, std::string_view verb) {
    // Outcomes other than these two give an empty answer, so one added to LaunchOutcome stays
    // silent until it is worded here or in a caller's switch.
    if (launch.outcome == LaunchOutcome::FileMissing)
        return std::string(name) + " is not in the area's directory: nothing to " + std::string(verb);
    if (launch.outcome == LaunchOutcome::FileUnreadable)
        return std::string(name) + " cannot be read: " + launch.reason;
    return {};
}

}  // namespace

std::string programOf(std::string_view command) {
    // Only blanks separate words, and quotes mean nothing special: "  view -q" gives "view", while
    // a quoted path with a blank in it ends at that blank. A blank setting gives an empty name.
    const std::size_t start = command.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = command.find(' ', start);
    return std::string(command.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string noFileAnswer(const FileRecord& entry, std::string_view verb) {
    // The name is tested first, since the off-line answer begins with it. A size of 0 or less is
    // what the browser's row shows as "*Off-Line*".
    if (entry.name.empty()) return "This line names no file: nothing to " + std::string(verb);
    if (entry.size <= 0) return entry.name + " is off-line: nothing to " + std::string(verb);
    return {};
}

std::string pictureAnswer(const fileops::Launch& launch, std::string_view name, std::string_view viewer) {
    const std::string file(name);
    switch (launch.outcome) {
        case LaunchOutcome::Started: return {};
        case LaunchOutcome::NotConfigured: return "No picture viewer is configured: JPG-View is not set";
        case LaunchOutcome::NotJpeg: return file + " is not a JPEG picture: no viewer for it";
        case LaunchOutcome::JpegWithoutJfif: return file + " is a JPEG but not a JFIF picture: no viewer for it";
        case LaunchOutcome::NotStarted: return notStarted("JPG-View", viewer, launch.exitStatus);
        default: return fileAnswer(launch, name, "view");
    }
}

std::string archiveShellAnswer(const fileops::Launch& launch, std::string_view name, std::string_view shell) {
    const std::string file(name);
    switch (launch.outcome) {
        case LaunchOutcome::Started: return {};
        case LaunchOutcome::NotConfigured: return "No archive shell is configured: ArchiveShell is not set";
        // No type is passed on, so the answer is that the program does not know the archive.
        case LaunchOutcome::NotArchive: return notListableAnswer(name, {});
        case LaunchOutcome::RowNotConfigured:
            // The kind names both the archive type and the setting to fill in: for "ARJ",
            // "ArchiveShell gets ARJ archives only when ARJ is set".
            return file + ": ArchiveShell gets " + launch.kind + " archives only when " + launch.kind + " is set";
        case LaunchOutcome::NotStarted: return notStarted("ArchiveShell", shell, launch.exitStatus);
        default: return fileAnswer(launch, name, "open");
    }
}

std::string notListableAnswer(std::string_view name, std::string_view knownType) {
    if (knownType.empty()) return std::string(name) + " is not an archive this program knows";
    return std::string(name) + ": " + std::string(knownType) + " archives open only in an ArchiveShell";
}

}  // namespace bw::ui
