/*
 * Starts the operator's configured shell or picture viewer on an entry's file, but only after the
 * file's first bytes show a fitting kind. Both launchers take the same path: the setting is
 * checked, the head read, the signature tested and the command run. The first step that fails
 * decides the outcome returned.
 */
#include "fileops/viewers.h"

#include "fileops/archive_type.h"
#include "fileops/external_program.h"
#include "fileops/picture_probe.h"

namespace bw::fileops {

namespace {

// SOI and the first marker's 0xFF: the start of every JPEG, JFIF or not.
bool startsLikeJpeg(std::string_view leading) {
    return leading.size() >= 3 && static_cast<unsigned char>(leading[0]) == 0xFF &&
           static_cast<unsigned char>(leading[1]) == 0xD8 && static_cast<unsigned char>(leading[2]) == 0xFF;
}

Launch notLaunched(LaunchOutcome outcome, std::string reason = {}) {
    return Launch{outcome, std::move(reason), 0, {}};
}

AreaFileHead entryFileHead(const Context& context, const FileTable& table, int position,
                           std::string_view downloadPath, std::size_t count) {
    // Checked before the table is indexed; a position outside it is reported like a file that is
    // gone.
    if (!holdsPosition(table, position)) return AreaFileHead{LaunchOutcome::FileMissing, {}, {}, {}};
    return readAreaFileHead(context.settings, downloadPath, table[position].name, count);
}

Launch run(const Context& context, const std::string& commandLine) {
    const int status = context.commands.run(commandLine);
    // A program's own error code still counts as Started: status 1 gives Started, 127 gives
    // NotStarted.
    return Launch{programWasNotStarted(status) ? LaunchOutcome::NotStarted : LaunchOutcome::Started, {}, status, {}};
}

}  // namespace

AreaFileHead readAreaFileHead(const Settings& settings, std::string_view downloadPath, std::string_view name,
                              std::size_t count) {
    AreaFileHead head;
    const auto path = locateAreaFile(settings, downloadPath, name);
    if (!path) {
        head.outcome = LaunchOutcome::FileMissing;
        return head;
    }
    // Set before the read, so an unreadable file still comes back with its path.
    head.hostPath = *path;
    platform::Result<std::string> leading = tryReadLeadingBytes(*path, count);
    if (!leading) {
        head.outcome = LaunchOutcome::FileUnreadable;
        head.reason = leading.reason();
        return head;
    }
    head.leadingBytes = std::move(*leading);
    return head;
}

bool programWasNotStarted(int exitStatus) { return exitStatus == 126 || exitStatus == 127 || exitStatus == -1; }

Launch openArchiveShell(const Context& context, const FileTable& table, int position,
                        std::string_view downloadPath) {
    if (context.settings.archiveShell.empty()) return notLaunched(LaunchOutcome::NotConfigured);
    const AreaFileHead head = entryFileHead(context, table, position, downloadPath, kSignatureWindow);
    if (head.outcome != LaunchOutcome::Started) return notLaunched(head.outcome, head.reason);
    // An empty file skips the row match. On this branch archiveKindOf separates a known kind whose
    // row is not set, which is returned with its keyword, from a file of no known kind.
    if (head.leadingBytes.empty() || recogniseArchiverRow(context.settings, head.leadingBytes, kRowZip) < 0) {
        // The unZIP row is not consulted: a ZIP archive needs the ZIP line.
        const ArchiverKeyword* kind = archiveKindOf(head.leadingBytes, kRowZip);
        if (kind == nullptr) return notLaunched(LaunchOutcome::NotArchive);
        Launch launch = notLaunched(LaunchOutcome::RowNotConfigured);
        launch.kind = std::string(kind->keyword);
        return launch;
    }
    return run(context, viewerCommand(context.settings.archiveShell, head.hostPath));
}

Launch viewPicture(const Context& context, const FileTable& table, int position, std::string_view downloadPath) {
    if (context.settings.jpgView.empty()) return notLaunched(LaunchOutcome::NotConfigured);
    // These 11 bytes serve both tests below: isJfifHeader needs all of them, startsLikeJpeg the
    // first three.
    const AreaFileHead head = entryFileHead(context, table, position, downloadPath, kJfifHeaderBytes);
    if (head.outcome != LaunchOutcome::Started) return notLaunched(head.outcome, head.reason);
    if (!isJfifHeader(head.leadingBytes)) {
        // FF D8 FF without "JFIF" at offset 6 gives JpegWithoutJfif; a file that ends after FF D8
        // gives NotJpeg, since the third byte is required.
        return notLaunched(startsLikeJpeg(head.leadingBytes) ? LaunchOutcome::JpegWithoutJfif : LaunchOutcome::NotJpeg);
    }
    return run(context, viewerCommand(context.settings.jpgView, head.hostPath));
}

}  // namespace bw::fileops
