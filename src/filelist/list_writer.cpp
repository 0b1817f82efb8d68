#include "filelist/list_writer.h"

#include <cctype>

#include "platform/files.h"

namespace bw {

namespace {

constexpr std::size_t kNameColumn = 14;
constexpr const char* kLineEnd = "\r\n";

bool hasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Writes one entry: its first line, then each further description line.
void appendEntry(std::string& out, const FileRecord& record, std::string_view noDescription) {
    const char separator = static_cast<char>(kLineSeparator);
    std::string_view rest = record.description;
    // Empty last lines are not written: the next load could not give them
    // back all alike, and the list would change on every save.
    while (!rest.empty() && rest.back() == separator) rest.remove_suffix(1);
    const std::size_t firstEnd = rest.find(separator);
    const std::string_view firstLine = rest.substr(0, firstEnd);

    if (record.comment()) {
        out += ' ';
        out += firstLine;
    } else if (record.name.empty() && firstLine == noDescription) {
        // A blank entry still standing for the sysop's empty line goes back
        // as that empty line, not as a line of text.
    } else {
        out += formatNameColumn(record.name);
        out += firstLine;
    }
    out += kLineEnd;
    rest = firstEnd == std::string_view::npos ? std::string_view{} : rest.substr(firstEnd + 1);

    while (!rest.empty()) {
        const std::size_t end = rest.find(separator);
        const std::string_view line = rest.substr(0, end);
        // A comment's further lines go out as comment lines of their own; one
        // that starts with ">" would read back as a continuation without its
        // ">", so it goes out as the continuation it came in as.
        if (record.comment() && (line.empty() || line[0] != '>'))
            out += ' ';
        else
            out += " >";
        out += line;
        out += kLineEnd;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
}

SaveResult failure(std::string what, const std::string& reason) {
    SaveResult result;
    result.ok = false;
    result.error = reason.empty() ? std::move(what) : std::move(what) + ": " + reason;
    return result;
}

std::string unmappedText(std::string_view dosPath) {
    if (hasDrivePrefix(dosPath))
        return "Drive " + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])))) +
               ": is not mapped";
    return "Path " + std::string(dosPath) + " cannot be found";
}

}  // namespace

std::string formatNameColumn(std::string_view name) {
    std::string line(name);
    // A name that fills the column still needs one space, or its
    // description's first word would read back as part of the name.
    if (line.size() < kNameColumn)
        line.append(kNameColumn - line.size(), ' ');
    else
        line += ' ';
    return line;
}

std::string backupPathOf(const AreaRecord& area) {
    if (area.fileListPath.empty()) return area.downloadPath + "FILES.BAK";
    std::string directory = platform::directoryPart(area.fileListPath);
    // "C:AREA.LST" lives on drive C:, so its backup does too.
    if (directory.empty() && hasDrivePrefix(area.fileListPath)) directory = area.fileListPath.substr(0, 2);
    return directory + "FA" + std::to_string(area.number) + ".BAK";
}

std::string formatFileList(const FileTable& table, int last, std::string_view noDescription) {
    std::string out;
    if (last >= table.capacity()) last = table.capacity() - 1;
    std::size_t estimate = 0;
    for (int position = 0; position <= last; ++position)
        estimate += kNameColumn + table[position].name.size() + table[position].description.size() + 8;
    out.reserve(estimate);
    for (int position = 0; position <= last; ++position) appendEntry(out, table[position], noDescription);
    return out;
}

SaveResult saveFileList(const platform::DriveTable& drives, const AreaRecord& area, const FileTable& table,
                        int last, std::string_view noDescription) {
    const std::string listDos = listPathOf(area);
    const std::string backupDos = backupPathOf(area);
    const auto listHost = platform::hostPath(drives, listDos);
    if (!listHost) return failure(unmappedText(listDos), "");
    const auto backupHost = platform::hostPath(drives, backupDos);
    if (!backupHost) return failure(unmappedText(backupDos), "");

    // The new list is complete and on disk before anything old is touched.
    const std::string text = formatFileList(table, last, noDescription);
    platform::AtomicFile file(*listHost);
    std::string reason;
    if (!file.open(&reason)) return failure("Cannot create a new " + listDos, reason);
    if (!file.write(text, &reason)) return failure("Cannot write " + listDos, reason);
    if (!file.finish(&reason)) return failure("Cannot write " + listDos, reason);

    // The rotation: the old list becomes the only backup. Renaming onto the
    // backup (found without regard to case) replaces an older one in one step.
    if (platform::isOrdinaryFile(*listHost)) {
        if (!platform::renameFile(*listHost, *backupHost, &reason))
            return failure("Cannot rename " + listDos + " to " + backupDos, reason);
        if (!file.commit(&reason)) {
            // Put the old list back where it was, so nothing is lost.
            platform::renameFile(*backupHost, *listHost);
            return failure("Cannot create " + listDos, reason);
        }
    } else {
        // No previous list: a backup left from an earlier one is stale. It
        // goes only once the new list stands, so a failure changes nothing.
        if (!file.commit(&reason)) return failure("Cannot create " + listDos, reason);
        if (platform::isOrdinaryFile(*backupHost)) platform::removeFile(*backupHost);
    }
    SaveResult result;
    result.ok = true;
    return result;
}

}  // namespace bw
