/*
 * Swaps one entry of a file list for new lines, working on the whole list in memory. A scan over
 * the lines finds the byte range of the entry, and the new list is spliced from the bytes before
 * it, the given lines and the bytes after it. When no line matches, nothing is written.
 */
#include "fileops/listed_entry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_path.h"
#include "platform/files.h"

namespace bw::fileops {

namespace {

constexpr char kEndOfText = '\x1A';

// The name a file line gives its entry, as the loader reads it: the text
// before the first blank; none for a comment or continuation line.
std::string_view fileLineName(std::string_view line) {
    // Lines arrive without their LF but may keep the CR; left on, a name without a description
    // would compare as "DEMO.ZIP\r" and never match.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ' ') return {};
    return line.substr(0, line.find(' '));
}

bool isContinuationLine(std::string_view line) { return line.size() >= 2 && line[0] == ' ' && line[1] == '>'; }

}  // namespace

platform::Result<ListedEntry> replaceListedEntry(const std::string& listHostPath, std::string_view name,
                                                 std::string_view entryLines) {
    struct stat st {};
    if (::stat(listHostPath.c_str(), &st) != 0) {
        // Only a list that does not exist counts as not listed; any other error is reported as a
        // failure.
        if (errno == ENOENT) return ListedEntry::NotListed;
        return platform::failure(platform::lastErrorText());
    }
    auto read = platform::readWholeFile(listHostPath);
    if (!read) return platform::failure(read.reason());
    const std::string bytes = std::move(*read);

    // Only the text before a 0x1A is the list; what follows stays untouched.
    const std::size_t textEnd = std::min(bytes.find(kEndOfText), bytes.size());
    std::size_t groupStart = std::string::npos;
    std::size_t groupEnd = 0;
    for (std::size_t at = 0; at < textEnd;) {
        std::size_t lineEnd = bytes.find('\n', at);
        // The last line may lack an LF or be cut off by the 0x1A, and then ends at textEnd.
        // Otherwise the end lies one past the LF, so each pass moves forward.
        lineEnd = lineEnd == std::string::npos || lineEnd >= textEnd ? textEnd : lineEnd + 1;
        const std::string_view line(bytes.data() + at, lineEnd - at - (bytes[lineEnd - 1] == '\n' ? 1 : 0));
        if (groupStart == std::string::npos) {
            const std::string_view listed = fileLineName(line);
            if (!listed.empty() && platform::equalsIgnoreCase(listed, name)) {
                groupStart = at;
                groupEnd = lineEnd;
            }
        } else if (isContinuationLine(line)) {
            // With "A.ZIP x\n > y\nB.ZIP z\n" and the name a.zip, the group starts at 0 and grows
            // from 8 to 13, where B.ZIP ends it.
            groupEnd = lineEnd;
        } else {
            // Stopping here leaves a later duplicate of the name as it is.
            break;
        }
        at = lineEnd;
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
