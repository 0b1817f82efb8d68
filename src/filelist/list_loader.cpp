#include "filelist/list_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "filelist/list_grammar.h"
#include "filelist/list_line_reader.h"
#include "platform/directory_lookup.h"
#include "platform/files.h"
#include "platform/regular_file.h"

namespace bw {

namespace {

// A name so long that its entry, written back with a full description, would
// make a line the next load refuses: the list counts as cut instead, so what
// loads whole always saves to a list that loads whole.
constexpr std::size_t kMaxNameLength = kMaxListLineLength - kMaxDescriptionLength - 32;

// Stores at most the description's room; tells whether something was dropped.
bool assignDescription(std::string& description, std::string_view text) {
    const bool fits = text.size() <= static_cast<std::size_t>(kMaxDescriptionLength);
    description.assign(text.substr(0, kMaxDescriptionLength));
    return fits;
}

bool appendContinuation(std::string& description, std::string_view text) {
    const std::size_t room = static_cast<std::size_t>(kMaxDescriptionLength);
    if (description.size() >= room) return false;
    description.push_back(static_cast<char>(kLineSeparator));
    const std::size_t left = room - description.size();
    description.append(text.substr(0, left));
    return text.size() <= left;
}

void makeFileEntry(FileRecord& record, std::string_view line, std::string_view noDescription, bool& cut) {
    const FileLine parts = splitFileLine(line);
    record.name.assign(parts.name);
    const std::string_view description = parts.hasSpace ? parts.description : noDescription;
    if (!assignDescription(record.description, description)) cut = true;
    if (record.name.size() > kMaxNameLength) cut = true;
    record.size = 0;
    record.date = 0;
    record.flags = 0;
}

void makeCommentEntry(FileRecord& record, std::string_view line, bool& cut) {
    record.name.clear();
    if (!assignDescription(record.description, line.substr(1))) cut = true;
    record.size = 0;
    record.date = 0;
    record.flags = kFlagComment;
}

std::int64_t listedSize(std::int64_t size) { return size < 0 ? 0 : size; }

constexpr std::string_view kListName = "FILES.BBS";

// Classifies and stores the lines of a list into the table.
// With `after` at 0 or more, the lines go behind the entries up to that
// position, and a continuation line at their start continues that entry.
LoadResult parseLines(ListLineReader& reader, std::string_view noDescription, FileTable& table,
                      const LineProgress& progress, int after = -1) {
    LoadResult result;
    result.opened = true;
    std::string_view line;
    const int capacity = table.capacity();
    int current = after < 0 ? 0 : after;
    bool made = after >= 0;
    int lineNumber = 0;

    // A new entry goes to the next slot; past the table's end the rest of
    // the list is left unread and the load is marked as cut.
    auto nextEntry = [&]() -> FileRecord* {
        const int position = made ? current + 1 : 0;
        if (position >= capacity) {
            result.cut = true;
            return nullptr;
        }
        current = position;
        made = true;
        return &table[current];
    };

    for (;;) {
        ++lineNumber;
        if (progress) progress(lineNumber);
        bool reachedEnd = false;
        if (!reader.next(line, reachedEnd)) break;
        const LineKind kind = lineKind(line);
        if (kind == LineKind::Continuation) {
            // Continuation lines before the first entry belong to nothing.
            if (made && !appendContinuation(table[current].description, line.substr(kContinuationMark.size())))
                result.cut = true;
        } else {
            FileRecord* record = nextEntry();
            if (!record) break;
            if (kind == LineKind::File)
                makeFileEntry(*record, line, noDescription, result.cut);
            else
                makeCommentEntry(*record, line, result.cut);
        }
        if (reachedEnd) break;
    }
    // A line past the limit or a read error leaves the rest unread.
    if (reader.tooLong() || reader.failed()) result.cut = true;
    result.count = made ? current + 1 : 0;
    return result;
}

bool endsWithSeparator(std::string_view path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

// Where the list is: a list in the area's own directory is found there as
// the listed files are (and opened by its name in it); anywhere else it is
// resolved as its path says.
struct ListPlace {
    std::string hostPath;         // where the list is not in the area directory
    std::string nameInDirectory;  // where it is: its name there
    platform::OpenFile opened;    // the list, where it was opened as it was found
};

std::optional<ListPlace> listPlace(platform::PathResolver& paths, const AreaRecord& area,
                                   platform::DirectoryLookup& files, bool filesOpen, platform::AfterOpen after) {
    const bool inDirectory =
        area.fileListPath.empty() && (area.downloadPath.empty() || endsWithSeparator(area.downloadPath));
    if (inDirectory && filesOpen) {
        // Where the directory spells names as they are asked for, the list's
        // own spelling is what the lookup would find first: opened at once,
        // it needs no stat before its open. Anything else there under that
        // name is left to the lookup, which may find another spelling.
        if (files.triesSpellingFirst()) {
            if (auto opened = platform::openRegularFileAt(files.descriptor(), std::string(kListName), 0, after))
                return ListPlace{{}, std::string(kListName), std::move(*opened)};
        }
        platform::FileInfo found;
        if (!files.find(kListName, found, platform::DirectoryLookup::FileWanted::NameOnly)) return std::nullopt;
        return ListPlace{{}, std::move(found.name), {}};
    }
    auto host = paths.hostPath(listPathOf(area));
    if (!host || !platform::isOrdinaryFile(*host)) return std::nullopt;
    return ListPlace{std::move(*host), {}, {}};
}

// The list at its own path when it is an ordinary file; otherwise nullopt
// when nothing is there, and a failure with the reason when something is
// there that cannot be read as a list or whose state cannot be told.
platform::Result<std::optional<std::string>> existingList(platform::PathResolver& paths, const AreaRecord& area) {
    auto host = paths.hostPath(listPathOf(area));
    if (!host) return std::optional<std::string>{};
    struct stat st;
    if (::stat(host->c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return platform::failure(std::strerror(errno));
        return std::optional<std::string>{};
    }
    if (S_ISREG(st.st_mode)) return std::optional<std::string>{std::move(host)};
    return platform::failure(platform::notAFileText(st.st_mode));
}

}  // namespace

LoadResult parseFileList(std::string_view text, std::string_view noDescription, FileTable& table,
                         const LineProgress& progress) {
    ListLineReader reader(text);
    return parseLines(reader, noDescription, table, progress);
}

LoadResult parseAppendedLines(std::string_view text, std::string_view noDescription, FileTable& table, int last,
                              const std::string& hostDirectory) {
    ListLineReader reader(text);
    LoadResult result = parseLines(reader, noDescription, table, {}, last);
    for (int position = last + 1; position < result.count; ++position) {
        FileRecord& record = table[position];
        if (record.comment() || record.name.empty()) continue;
        const auto found = platform::findInDirectory(hostDirectory, record.name);
        const auto info = found ? platform::statFile(*found) : std::nullopt;
        record.size = info ? listedSize(info->size) : 0;
        record.date = info ? info->fatDate : 0;
    }
    return result;
}

LoadResult loadFileList(const platform::DriveTable& drives, const AreaRecord& area,
                        std::string_view noDescription, FileTable& table, const LineProgress& progress) {
    platform::PathResolver paths(drives);
    return loadFileList(paths, area, noDescription, table, progress);
}

namespace {

LoadResult loadThrough(platform::DirectoryLookup& files, std::string& buffer, platform::PathResolver& paths,
                       const AreaRecord& area, std::string_view noDescription, FileTable& table,
                       const LineProgress& progress, DiskContent content, AreaTemporaries temporaries) {
    // The listed files are found in the area's directory with one stat each
    // where the host spells them as the list does.
    bool filesOpen = false;
    if (area.downloadPath.empty()) {
        filesOpen = files.open(".");
    } else if (const auto host = paths.hostPath(area.downloadPath)) {
        filesOpen = files.open(host->empty() ? std::string(".") : *host);
    }
    // A load that tells the directory's temporaries reads its names anyway:
    // read first, they spare the stat of every listed file that is not there.
    if (temporaries == AreaTemporaries::Always) files.listNamesFirst();

    LoadResult result;
    const bool learn = content == DiskContent::Learn;
    // A scan reads each list once through the line reader, which waits
    // where a read must: the lists are left non-blocking after their open.
    const platform::AfterOpen after = learn ? platform::AfterOpen::Blocking : platform::AfterOpen::LeftNonBlocking;
    auto place = listPlace(paths, area, files, filesOpen, after);
    if (!place) {
        // A lookup that could not examine the list leaves it out: the list's
        // own path tells an absent list from one that is there after all.
        auto existing = existingList(paths, area);
        if (!existing) {
            result.listRead = platform::failure(existing.reason());
            return result;
        }
        if (!*existing) return result;
        place = ListPlace{std::move(**existing), {}, {}};
    }
    // Whatever might have taken the name since it was found (a FIFO, a
    // device) cannot hold the open up, and is told as no file.
    auto opened = place->opened ? platform::Result<platform::OpenFile>(std::move(place->opened))
                  : place->nameInDirectory.empty()
                      ? platform::openRegularFile(place->hostPath, 0, 0666, after)
                      : platform::openRegularFileAt(files.descriptor(), place->nameInDirectory, 0, after);
    if (!opened) {
        if (errno != ENOENT) result.listRead = platform::failure(opened.reason());
        return result;
    }
    const int fd = opened->get();
    const auto identity = learn ? platform::identityOf(fd) : std::nullopt;
    // A scan takes the list as it was when opened: the read that comes
    // short just at its size ends it.
    ListLineReader reader(fd, buffer, learn ? -1 : static_cast<std::int64_t>(opened->sizeWhenOpened()));
    ContentHasher hasher;
    if (learn) reader.hashInto(&hasher);
    result = parseLines(reader, noDescription, table, progress);
    opened->reset();
    if (reader.failed()) {
        result.listRead = platform::failure("It could not be read to its end (an input/output error)");
        result.count = 0;
        // Not a list too long for the table: nothing of it is kept at all.
        result.cut = false;
        return result;
    }
    if (identity) {
        result.onDisk.existed = true;
        result.onDisk.identity = *identity;
        // Every byte went through the hash as it was read: what is on disk
        // is known without reading the list a second time.
        if (learn && reader.readWhole() && reader.bytesRead() == static_cast<std::uint64_t>(identity->size)) {
            result.onDisk.contentKnown = true;
            result.onDisk.contentHash = hasher.value();
            result.onDisk.openEnded = reader.bytesRead() == 0 || reader.lastByte() == '\n';
        }
    }

    platform::FileInfo info;
    for (int position = 0; position < result.count; ++position) {
        FileRecord& record = table[position];
        if (record.comment() || record.name.empty()) continue;
        // find() refuses names that are no plain file name.
        if (files.find(record.name, info)) {
            record.size = listedSize(info.size);
            record.date = info.fatDate;
        } else {
            record.size = 0;
            record.date = 0;
        }
    }
    result.filesTrouble = files.trouble();
    return result;
}

}  // namespace

LoadResult loadFileList(platform::PathResolver& paths, const AreaRecord& area, std::string_view noDescription,
                        FileTable& table, const LineProgress& progress, DiskContent content,
                        AreaTemporaries temporaries) {
    // The read buffer and the directory's lookup are kept from one load to
    // the next, so that a scan of many areas allocates nothing per area.
    // One per thread: the loads ahead of the command-line scan run on
    // several threads at once, each doing one load at a time, so a thread's
    // own copy needs no lock and is never in use twice.
    thread_local std::string buffer;
    thread_local platform::DirectoryLookup files;
    struct Closing {
        platform::DirectoryLookup& lookup;
        ~Closing() { lookup.close(); }
    } closing{files};
    LoadResult result = loadThrough(files, buffer, paths, area, noDescription, table, progress, content, temporaries);
    if (const std::vector<std::string>* names = files.temporaries()) result.temporaries = *names;
    return result;
}

}  // namespace bw
