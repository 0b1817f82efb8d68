#include "fileops/listed_entry.h"

#include <sys/stat.h>

#include <cerrno>

#include "filelist/list_grammar.h"
#include "filelist/list_on_disk.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace bw::fileops {

platform::Result<ListedEntry> replaceListedEntry(const std::string& listHostPath, std::string_view name,
                                                 std::string_view entryLines) {
    struct stat st {};
    if (::stat(listHostPath.c_str(), &st) != 0) {
        if (errno == ENOENT) return ListedEntry::NotListed;
        return platform::failure(platform::lastErrorText());
    }
    auto read = platform::readWholeFile(listHostPath, kMostListBytes);
    if (!read) return platform::failure(read.reason());
    const std::string bytes = std::move(*read);

    // Only the text before the end byte is the list; what follows stays untouched.
    std::size_t groupStart = std::string::npos;
    std::size_t groupEnd = 0;
    ListLines lines(bytes);
    for (ListLine line; lines.next(line);) {
        if (groupStart == std::string::npos) {
            const std::string_view listed = fileLineName(line.text);
            if (!listed.empty() && platform::equalsIgnoreCase(listed, name)) {
                groupStart = line.begin;
                groupEnd = line.end;
            }
        } else if (lineKind(line.text) == LineKind::continuation) {
            groupEnd = line.end;
        } else {
            break;
        }
    }
    if (groupStart == std::string::npos) return ListedEntry::NotListed;

    std::string updated = bytes.substr(0, groupStart);
    updated += entryLines;
    updated.append(bytes, groupEnd, std::string::npos);

    platform::AtomicFile out(listHostPath);
    platform::Result<> written = out.open();
    if (written) written = out.write(updated);
    if (written) written = out.commit();
    if (!written) return platform::failure(written.reason());
    return ListedEntry::Replaced;
}

}  // namespace bw::fileops
