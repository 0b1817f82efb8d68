#include "ui/browser/browser_answers.h"

#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {

std::string bytesOf(std::int64_t bytes) { return withThousands(bytes) + (bytes == 1 ? " byte" : " bytes"); }

std::string text(std::string_view part) { return std::string(part); }

}  // namespace

std::string deletedOneAnswer(std::string_view name, std::int64_t bytes) {
    return text(name) + " deleted: " + bytesOf(bytes);
}

std::string removedKeepingFileAnswer(std::string_view name) {
    return text(name) + " removed; an area with its own list keeps its files";
}

std::string removedOneAnswer(std::string_view name) {
    return (name.empty() ? std::string("1 line") : std::string("1 entry")) + " removed from the list" +
           (name.empty() ? "" : "; its file stays on disk");
}

std::string deletedTaggedAnswer(int files, std::int64_t bytes) {
    return countOf(files, "file", "files") + " deleted: " + bytesOf(bytes);
}

std::string removedTaggedAnswer(int entries) {
    return countOf(entries, "entry", "entries") + " removed from the list; the files stay on disk";
}

std::string removedTaggedKeepingFilesAnswer(int entries) {
    return countOf(entries, "entry", "entries") + " removed; an area with its own list keeps its files";
}

std::string nothingTaggedAnswer(std::string_view toDo) { return "Nothing is tagged: nothing to " + text(toDo); }

std::string touchedOneAnswer(std::string_view name) { return text(name) + " dated now"; }

std::string touchedTaggedAnswer(int files) { return countOf(files, "file", "files") + " dated now"; }

std::string fileIdAnswer(std::string_view name, const fileops::FileIdImport& import, bool changed) {
    using fileops::FileIdOutcome;
    switch (import.outcome) {
        case FileIdOutcome::Found:
            return changed ? "FILE_ID.DIZ of " + text(name) + " taken as its description"
                           : text(name) + ": its FILE_ID.DIZ is the description already";
        case FileIdOutcome::NoFileIdDiz: return text(name) + " holds no FILE_ID.DIZ: the description stays";
        case FileIdOutcome::NotArchive: return text(name) + " is not an archive: no FILE_ID.DIZ to take";
        case FileIdOutcome::ArchiverNotSet:
            return text(name) + ": no archiver is set for " + import.kind + " archives";
        case FileIdOutcome::FileMissing: return text(name) + " is not in the area's directory";
    }
    return {};
}

std::string fileIdTaggedAnswer(int taken, int tried) {
    if (tried == 0) return "No tagged file is on disk: no FILE_ID.DIZ to take";
    const int none = tried - taken;
    return "FILE_ID.DIZ taken for " + std::to_string(taken) + " of " + countOf(tried, "tagged file", "tagged files") +
           "; " + std::to_string(none) + (none == 1 ? " has none" : " have none");
}

std::string pictureSizeAnswer(std::string_view name, std::string_view sizeText, bool jfif, bool changed) {
    if (!sizeText.empty())
        return text(sizeText) + (changed ? " put in front of the description" : " stands in front of it already");
    if (!jfif) return text(name) + " is not a JFIF picture: no size to put in front";
    return text(name) + ": no picture size found (not a baseline JPEG)";
}

std::string pictureSizeTaggedAnswer(int sized, int tried) {
    const int none = tried - sized;
    return "Size put in front for " + std::to_string(sized) + " of " +
           countOf(tried, "tagged file", "tagged files") + "; " + std::to_string(none) +
           (none == 1 ? " is no picture" : " are no pictures");
}

std::string addedAnswer(int added, int withFileId, int withPictureSize) {
    if (added == 0) return "Nothing unlisted in this directory";
    std::string answer = countOf(added, "file", "files") + " added: " + std::to_string(withFileId) + " with FILE_ID.DIZ";
    if (withPictureSize > 0) answer += ", " + std::to_string(withPictureSize) + " with a picture size";
    return answer;
}

std::string editedAnswer(std::string_view name, bool changed) {
    const std::string what = name.empty() ? std::string("The comment line") : "The description of " + text(name);
    return what + (changed ? " is changed" : " is unchanged");
}

std::string sortedAnswer(std::string_view byWhat, bool descending, bool orderChanged) {
    if (byWhat.empty()) return "Not sorted: F, D or S sorts by name, date or size";
    const std::string how = "by " + text(byWhat) + (descending ? ", descending" : ", ascending");
    return orderChanged ? "Sorted " + how : "Already in order " + how;
}

std::string taggedCountAnswer(int files, std::string_view done) {
    return countOf(files, "file", "files") + " " + text(done);
}

std::string keptEditsStayAnswer() { return "The kept edits stay for the next visit of this area"; }

std::string keptEditsRestoredAnswer() { return "The kept edits are restored: F2 or leaving with Y saves them"; }

std::string keptEditsDiscardedAnswer() { return "The kept edits are discarded"; }

std::string unchangedListAnswer(std::string_view listName) {
    return text(listName) + " unchanged since it was read or saved: nothing written";
}

std::string leftSavedAnswer(int areaNumber, std::string_view saved) {
    return "Area " + std::to_string(areaNumber) + " left, " + text(saved);
}

std::string leftUnsavedAnswer(int areaNumber) {
    return "Area " + std::to_string(areaNumber) + " left unsaved: its list on disk is as it was";
}

}  // namespace bw::ui
