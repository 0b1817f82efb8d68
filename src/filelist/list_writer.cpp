#include "filelist/list_writer.h"

#include <cctype>

#include "platform/files.h"
#include "platform/replace_with_backup.h"

namespace bw {

namespace {

constexpr std::size_t kNameColumn = 14;
constexpr const char* kLineEnd = "\r\n";

bool hasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Writes one entry: its first line, then each further description line.
void appendEntry(std::string& out, const FileRecord& record, std::string_view noDescription,
                 bool commentLinesContinue) {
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
        if (record.comment() && !commentLinesContinue && (line.empty() || line[0] != '>'))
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

// How many entries the loader will make of `text`: one per line that is not
// a continuation.
int entriesOnLoad(std::string_view text) {
    int entries = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (text[start] != ' ' || end - start < 2 || text[start + 1] != '>') ++entries;
        start = end + 1;
    }
    return entries;
}

std::string formatEntries(const FileTable& table, int last, std::string_view noDescription,
                          bool commentLinesContinue) {
    std::string out;
    std::size_t estimate = 0;
    for (int position = 0; position <= last; ++position)
        estimate += kNameColumn + table[position].name.size() + table[position].description.size() + 8;
    out.reserve(estimate);
    for (int position = 0; position <= last; ++position)
        appendEntry(out, table[position], noDescription, commentLinesContinue);
    return out;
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
    if (last >= table.capacity()) last = table.capacity() - 1;
    std::string out = formatEntries(table, last, noDescription, false);
    // A comment's further lines go out as comments of their own, one entry
    // each on the next load; in a full table that would push the last
    // entries out, so there they go out as continuations, which the loader
    // puts back into the comment.
    if (entriesOnLoad(out) > table.capacity()) out = formatEntries(table, last, noDescription, true);
    return out;
}

SaveResult saveFileList(const platform::DriveTable& drives, const AreaRecord& area, const FileTable& table,
                        int last, std::string_view noDescription, const ListOnDisk* expected) {
    const std::string listDos = listPathOf(area);
    const std::string backupDos = backupPathOf(area);
    const auto listHost = platform::hostPath(drives, listDos);
    if (!listHost) return failure(unmappedText(listDos), "");
    const auto backupHost = platform::hostPath(drives, backupDos);
    if (!backupHost) return failure(unmappedText(backupDos), "");

    const std::string text = formatFileList(table, last, noDescription);
    platform::ReplaceRequest request;
    request.hostPath = *listHost;
    request.backupName = *backupHost;
    request.bytes = text;
    request.shownName = listDos;
    request.shownBackup = backupDos;
    if (expected != nullptr) {
        request.expected = expected->identity;
        request.expectedAbsent = !expected->existed;
    }
    const platform::Replacement replaced = platform::replaceWithBackup(request);
    SaveResult result;
    result.ok = replaced.ok;
    result.error = replaced.error;
    result.written = replaced.replaced;
    result.changedOnDisk = replaced.changedMeanwhile;
    if (replaced.replaced) {
        result.onDisk = listOnDiskOf(replaced.written, text);
    }
    return result;
}

}  // namespace bw
