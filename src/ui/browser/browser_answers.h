#pragma once
// What the browser's commands answer in the status row: what they did and
// how many, or why they did nothing. Each text fits the row (68 columns)
// with an 8.3 name and the largest counts an area can hold.
#include <cstdint>
#include <string>
#include <string_view>

#include "fileops/file_id_import.h"

namespace bw::ui {

std::string deletedOneAnswer(std::string_view name, std::int64_t bytes);
// D in an area whose list has a path of its own: the file is not deleted.
std::string removedKeepingFileAnswer(std::string_view name);
std::string removedOneAnswer(std::string_view name);
std::string deletedTaggedAnswer(int files, std::int64_t bytes);
std::string removedTaggedAnswer(int entries);
// Alt-D in an area whose list has a path of its own.
std::string removedTaggedKeepingFilesAnswer(int entries);
std::string nothingTaggedAnswer(std::string_view toDo);

std::string touchedOneAnswer(std::string_view name);
std::string touchedTaggedAnswer(int files);

// I on one file, from what the import found; `changed` whether the
// description it gave differs from the one stored.
std::string fileIdAnswer(std::string_view name, const fileops::FileIdImport& import, bool changed);
std::string fileIdTaggedAnswer(int taken, int tried);

// P: `sizeText` is the picture's size ("640x480"), empty when none was
// found; `changed` whether it went in front of the description (it stood
// there already otherwise).
std::string pictureSizeAnswer(std::string_view name, std::string_view sizeText, bool jfif, bool changed);
std::string pictureSizeTaggedAnswer(int sized, int tried);

std::string addedAnswer(int added, int withFileId, int withPictureSize);

std::string editedAnswer(std::string_view name, bool changed);
// S: `byWhat` "name", "date" or "size"; empty for a key that sorts nothing.
std::string sortedAnswer(std::string_view byWhat, bool descending, bool orderChanged);
std::string taggedCountAnswer(int files, std::string_view done);

// The restore question of kept edits, answered.
std::string keptEditsStayAnswer();
std::string keptEditsRestoredAnswer();
std::string keptEditsDiscardedAnswer();

std::string unchangedListAnswer(std::string_view listName);
std::string leftSavedAnswer(int areaNumber, std::string_view saved);
std::string leftUnsavedAnswer(int areaNumber);

}  // namespace bw::ui
