/*
 * Supplies the name set that tells listed files from unlisted ones, and builds the entry for a new
 * file. makeNewEntry must run before describeNewEntry: it leaves the name as a placeholder
 * description, and the second step takes that placeholder as the sign that nothing was imported.
 */
#include "fileops/unlisted_files.h"

#include "fileops/file_id_import.h"
#include "fileops/picture_probe.h"
#include "platform/dos_path.h"

namespace bw::fileops {

namespace {

std::int64_t listedSize(std::int64_t size) { return size < 0 ? 0 : size; }

}  // namespace

ListedNames::ListedNames(const FileTable& table, int last) {
    // `last` is inclusive, so -1 gives an empty set.
    for (int position = 0; position <= last; ++position) {
        const std::string& name = table[position].name;
        if (!name.empty()) upper_.insert(platform::upperAscii(name));
    }
}

bool ListedNames::contains(std::string_view name) const { return upper_.count(platform::upperAscii(name)) != 0; }

void ListedNames::add(std::string_view name) { upper_.insert(platform::upperAscii(name)); }

void makeNewEntry(FileRecord& entry, const platform::FileInfo& file) {
    entry.name = platform::upperAscii(file.name);
    entry.size = listedSize(file.size);
    entry.date = file.fatDate;
    entry.flags = 0;
    entry.description = entry.name;
}

NewDescription describeNewEntry(const Context& context, FileTable& table, int position, std::string_view downloadPath,
                                const std::function<void()>& afterImport) {
    FileRecord& entry = table[position];
    std::string imported = importFileIdDiz(context, table, position, downloadPath);
    if (afterImport) afterImport();
    // An imported text that merely equals the name counts as no import.
    if (imported != entry.name) {
        entry.description = std::move(imported);
        return NewDescription::FileId;
    }
    // Stored first because readPictureSize reads the description from the table and puts the size
    // in front of it; text that comes back unchanged means no size was added.
    entry.description = context.settings.noDescription;
    entry.description = readPictureSize(context, table, position, downloadPath);
    return entry.description == context.settings.noDescription ? NewDescription::NoDescription
                                                               : NewDescription::PictureSize;
}

}  // namespace bw::fileops
