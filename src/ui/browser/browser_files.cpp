#include "ui/browser/browser_files.h"

#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace bw::ui {

namespace {

// The host path of the entry's file as it exists in the area's directory.
std::optional<std::string> existingFileOf(const BrowserState& s, const FileRecord& entry) {
    if (!platform::isPlainFileName(entry.name)) return std::nullopt;
    const auto directory = platform::hostPath(s.settings.drives, s.area.downloadPath);
    if (!directory) return std::nullopt;
    return platform::findInDirectory(*directory, entry.name);
}

}  // namespace

FileOutcome deleteEntryFile(const BrowserState& s, int position) {
    const FileRecord& entry = s.table[position];
    // An off-line entry names no file that the load found; deleting by its
    // name could hit a file that arrived since under that name.
    if (entry.size <= 0 || entry.name.empty()) return FileAction::Skipped;
    const auto file = existingFileOf(s, entry);
    if (!file) return FileAction::NotFound;
    if (const auto removed = platform::removeFile(*file); !removed)
        return platform::failure(removed.reason());
    return FileAction::Done;
}

FileOutcome touchEntryFile(BrowserState& s, int position) {
    FileRecord& entry = s.table[position];
    if (entry.name.empty()) return FileAction::Skipped;
    const auto file = existingFileOf(s, entry);
    if (!file) return FileAction::NotFound;
    if (const auto dated = platform::setLastWrite(*file, platform::currentTime()); !dated)
        return platform::failure(dated.reason());
    // The date shown is the one the directory now reports, as a load would see it.
    const auto info = platform::statFile(*file);
    if (!info) return FileAction::NotFound;
    entry.date = info->fatDate;
    return FileAction::Done;
}

}  // namespace bw::ui
