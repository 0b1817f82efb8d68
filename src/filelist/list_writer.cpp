#include "filelist/list_writer.h"

#include <cctype>

#include "filelist/list_grammar.h"
#include "platform/files.h"
#include "platform/replace_with_backup.h"

namespace bw {

namespace {

bool hasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Writes one entry: its first line, then each further description line.
void appendEntry(std::string& out, const FileRecord& record, std::string_view noDescription,
                 CommentLines commentLines) {
    const char separator = static_cast<char>(kLineSeparator);
    std::string_view text = record.description;
    // Empty last lines are not written: the next load could not give them
    // back all alike, and the list would change on every save.
    while (!text.empty() && text.back() == separator) text.remove_suffix(1);
    if (record.comment()) {
        appendCommentEntry(out, text, commentLines);
    } else if (record.name.empty() && text.substr(0, text.find(separator)) == noDescription) {
        // A blank entry still standing for the sysop's empty line goes back
        // as that empty line, not as a line of text.
        appendBlankEntry(out, text);
    } else {
        appendFileEntry(out, record.name, text);
    }
}

std::string unmappedText(std::string_view dosPath) {
    if (hasDrivePrefix(dosPath))
        return "Drive " + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])))) +
               ": is not mapped";
    return "Path " + std::string(dosPath) + " cannot be found";
}

std::string formatEntries(const FileTable& table, int last, std::string_view noDescription,
                          CommentLines commentLines) {
    std::string out;
    std::size_t estimate = 0;
    for (int position = 0; position <= last; ++position)
        estimate += kNameColumn + table[position].name.size() + table[position].description.size() + 8;
    out.reserve(estimate);
    for (int position = 0; position <= last; ++position)
        appendEntry(out, table[position], noDescription, commentLines);
    return out;
}

}  // namespace

std::string backupPathOf(const AreaRecord& area) {
    if (area.fileListPath.empty()) return area.downloadPath + "FILES.BAK";
    std::string directory = platform::directoryPart(area.fileListPath);
    // "C:AREA.LST" lives on drive C:, so its backup does too.
    if (directory.empty() && hasDrivePrefix(area.fileListPath)) directory = area.fileListPath.substr(0, 2);
    return directory + "FA" + std::to_string(area.number) + ".BAK";
}

std::string formatFileList(const FileTable& table, int last, std::string_view noDescription) {
    if (last >= table.capacity()) last = table.capacity() - 1;
    std::string out = formatEntries(table, last, noDescription, CommentLines::Own);
    // A comment's further lines go out as comments of their own, one entry
    // each on the next load; in a full table that would push the last
    // entries out, so there they go out as continuations, which the loader
    // puts back into the comment.
    if (countEntries(out) > table.capacity()) out = formatEntries(table, last, noDescription, CommentLines::Continued);
    return out;
}

SaveResult saveFileList(const platform::DriveTable& drives, const AreaRecord& area, const FileTable& table,
                        int last, std::string_view noDescription, const ListOnDisk* expected) {
    const std::string text = formatFileList(table, last, noDescription);
    return saveListText(drives, area, text, expected);
}

SaveResult saveListText(const platform::DriveTable& drives, const AreaRecord& area, std::string_view text,
                        const ListOnDisk* expected) {
    const std::string listDos = listPathOf(area);
    const std::string backupDos = backupPathOf(area);
    if (!platform::hostPath(drives, listDos)) return platform::failure(unmappedText(listDos));
    if (!platform::hostPath(drives, backupDos)) return platform::failure(unmappedText(backupDos));
    // A directory that cannot be read is told, not taken for one without the list.
    const auto listHost = platform::resolveHostPath(drives, listDos);
    if (!listHost) return platform::failure("Cannot tell where " + listDos + " is: " + listHost.reason());
    const auto backupHost = platform::resolveHostPath(drives, backupDos);
    if (!backupHost) return platform::failure("Cannot tell where " + backupDos + " is: " + backupHost.reason());

    platform::ReplaceRequest request;
    request.hostPath = *listHost;
    request.backupName = *backupHost;
    request.bytes = text;
    // Failures name the files as the BBS knows them and where they are on the host.
    request.shownName = platform::withHostPath(listDos, *listHost);
    request.shownBackup = platform::withHostPath(backupDos, *backupHost);
    if (expected != nullptr) {
        request.expected = expected->identity;
        request.expectedAbsent = !expected->existed;
    }
    auto replaced = platform::replaceWithBackup(request);
    if (!replaced) return replaced.why();
    SavedList saved;
    saved.onDisk = listOnDiskOf(replaced->written, text);
    saved.note = std::move(replaced->note);
    if (replaced->changedAfterCheck && expected != nullptr) {
        // What another program did to the list while it was being replaced
        // is in the file that became the backup.
        const DiskCheck late = checkOpenList(replaced->replacedFile.get(), *expected);
        saved.changedDuringSave = late.change == DiskChange::Unchanged ? DiskChange::Rewritten : late.change;
        saved.appendedDuringSave = late.appended;
    }
    return saved;
}

}  // namespace bw
