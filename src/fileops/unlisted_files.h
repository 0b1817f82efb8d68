#pragma once
// The files of an area's directory that its list does not name, and the
// entry each one becomes when it is added: what O does in one area and the
// command-line Import does in every area.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "filelist/file_table.h"
#include "fileops/context.h"
#include "platform/files.h"

namespace bw::fileops {

// The names a list holds, compared without regard to case.
class ListedNames {
public:
    ListedNames() = default;
    // The names of the file entries 0..last.
    ListedNames(const FileTable& table, int last);
    bool contains(std::string_view name) const;
    void add(std::string_view name);

private:
    std::unordered_set<std::string> upper_;
};

// Makes `entry` the entry of a file just found: its name in upper case, size
// and date from the directory, flag word 0, no sort fields, and the name as
// its description until describeNewEntry gives it one.
void makeNewEntry(FileRecord& entry, const platform::FileInfo& file);

// Gives the entry at `position` (made by makeNewEntry) its description: its
// FILE_ID.DIZ when the import brought one, else the noDescription text with
// the picture size in front when the file is a picture. `afterImport` runs
// between the two (the browser hides the cursor the archiver may have shown).
// Returns where the description came from.
enum class NewDescription { FileId, PictureSize, NoDescription };
NewDescription describeNewEntry(const Context& context, FileTable& table, int position, std::string_view downloadPath,
                      const std::function<void()>& afterImport = {});

}  // namespace bw::fileops
