#include "ui/browser/browser_delete.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/browser/browser_answers.h"
#include "ui/screen/popup.h"
#include "ui/browser/browser_files.h"
#include "ui/browser/browser_message.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"
#include "ui/browser/cd_rom_rule.h"

namespace bw::ui {

namespace {


constexpr int kNameColumn = 33;
// The blanks between the word and "?" that the name is written into.
constexpr std::size_t kNameRoom = 13;

// On a CD-ROM area the question says where the file lies: its files and list
// may be copies on a disk, so D and R stay possible there.
bool askAboutEntry(BrowserState& s, const char* textLine) {
    std::vector<std::string> lines = {boxTop(29), textLine, boxBottom(29)};
    if (s.area.cdRom()) lines.insert(lines.begin() + 2, "\xBA It lies on a CD-ROM area.   \xBA");
    drawPopup(s.console, 24, 9, lines, s.settings.popupColor);
    s.console.gotoXY(kNameColumn, 10);
    s.console.writeGlyphs(fitWithMoreMark(s.barEntry().name, kNameRoom));
    return askYesNo(s.console, YesNoDefault::No);
}

// The tagged entries a command would take out of the list, and the bytes of
// their files.
struct TaggedCount {
    int entries = 0;
    int files = 0;  // with a name
    std::int64_t bytes = 0;
};

TaggedCount countTagged(const BrowserState& s) {
    TaggedCount count;
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        if (!entry.tagged()) continue;
        ++count.entries;
        if (entry.name.empty()) continue;
        ++count.files;
        if (entry.size > 0) count.bytes += entry.size;
    }
    return count;
}

// "Delete 5 tagged files (1,234,567 bytes)? [y/N]": the question names what
// the answer will do, centred over the list.
bool askAboutTagged(BrowserState& s, const std::string& question) {
    const std::vector<std::string> lines = boxLines({question + " [y/N]"});
    const int width = static_cast<int>(lines.front().size());
    drawPopup(s.console, std::max(1, (kWorkRight - kWorkLeft + 1 - width) / 2 + 1), 9, lines,
              s.settings.popupColor);
    return askYesNo(s.console, YesNoDefault::No);
}

std::string bytesInBrackets(std::int64_t bytes) {
    return " (" + withThousands(bytes) + (bytes == 1 ? " byte)" : " bytes)");
}

// The invariants of the movement keys, should a chain of removals ever leave
// the window past the list's end.
void keepBarOnList(BrowserState& s) {
    if (s.last < kBrowserRows) s.top = 0;
    if (s.top > 0 && s.top + kBrowserRows - 1 > s.last) s.top = s.last - (kBrowserRows - 1);
    if (s.row < 1) s.row = 1;
    if (s.row > kBrowserRows) s.row = kBrowserRows;
    if (s.top + s.row - 1 > s.last) s.row = s.last - s.top + 1;
}

}  // namespace

void applyWindowRule(BrowserState& s, int lastBefore) {
    if (s.top + kBrowserRows > lastBefore && lastBefore >= kBrowserRows) {
        --s.top;
    } else if (s.row - 1 == lastBefore) {
        --s.row;
    }
    s.last = lastBefore - 1;
}

void applyPlaceholderRule(BrowserState& s) {
    if (s.last >= 0) return;
    putPlaceholder(s);
    ++s.row;
    keepBarOnList(s);
}

void removeEntry(BrowserState& s, Confirm confirm) {
    if (confirm == Confirm::Given || askAboutEntry(s, "\xBA Remove              ? [y/N] \xBA")) {
        if (confirm == Confirm::Ask) s.tell(removedOneAnswer(s.barEntry().name));
        const int lastBefore = s.last;
        s.table.removeEntry(s.barPosition(), lastBefore);
        applyWindowRule(s, lastBefore);
        applyPlaceholderRule(s);
        keepBarOnList(s);
        s.markChanged();
    }
    s.console.setColors(s.settings.defaultColor);
}

bool deleteEntry(BrowserState& s, Confirm confirm) {
    if (confirm == Confirm::Ask && !askAboutEntry(s, "\xBA Delete              ? [y/N] \xBA")) {
        s.console.setColors(s.settings.defaultColor);
        return false;
    }
    std::string vanished;
    const std::string name = s.barEntry().name;
    const std::int64_t bytes = s.barEntry().size > 0 ? s.barEntry().size : 0;
    if (s.area.fileListPath.empty()) {
        const FileOutcome result = deleteEntryFile(s, s.barPosition());
        if (!result) {
            // The file is still there, so its entry must stay too.
            showBrowserMessage(s, {"Unable to delete " + name + ": " + result.reason(),
                                   "Its entry stays in the list."});
            return false;
        }
        if (wasNotFound(result)) vanished = name;
    }
    removeEntry(s, Confirm::Given);
    s.tell(!s.area.fileListPath.empty() ? removedKeepingFileAnswer(name)
           : vanished.empty()           ? deletedOneAnswer(name, bytes)
                                        : removedOneAnswer(name));
    // Told over the list it has already left.
    if (!vanished.empty())
        showBrowserMessage(s, {vanished + " is no longer in the directory; its entry is removed."});
    return true;
}

void removeTagged(BrowserState& s, Confirm confirm) {
    if (!areaAllows(s.area, AreaChange::RemoveTaggedEntries)) {
        s.tell(cdRomRefusal(s.area.number, AreaChange::RemoveTaggedEntries));
        return;
    }
    const TaggedCount tagged = countTagged(s);
    if (confirm == Confirm::Ask && tagged.entries == 0) {
        s.tell(nothingTaggedAnswer("remove"));
        return;
    }
    if (confirm == Confirm::Given ||
        askAboutTagged(s, "Remove " + countOf(tagged.entries, "tagged entry", "tagged entries") + " from the list?")) {
        if (confirm == Confirm::Ask) s.tell(removedTaggedAnswer(tagged.entries));
        bool removed = false;
        for (int position = s.last; position >= 0; --position) {
            if (!s.table[position].tagged()) continue;
            const int lastBefore = s.last;
            s.table.removeEntry(position, lastBefore);
            applyWindowRule(s, lastBefore);
            removed = true;
        }
        applyPlaceholderRule(s);
        keepBarOnList(s);
        // With nothing tagged nothing was removed, and the list is as it was.
        if (removed) s.markChanged();
    }
    s.console.setColors(s.settings.defaultColor);
}

int deleteTagged(BrowserState& s, Confirm confirm) {
    // Remove tagged does nothing on a CD-ROM area, so deleting the files there
    // would leave a list naming files that are gone; a move from such an area
    // is a copy and never comes here. A question whose answer could change
    // nothing is not asked.
    if (!areaAllows(s.area, AreaChange::DeleteFiles)) {
        s.tell(cdRomRefusal(s.area.number, AreaChange::DeleteFiles));
        return 0;
    }
    const TaggedCount tagged = countTagged(s);
    if (confirm == Confirm::Ask && tagged.entries == 0) {
        s.tell(nothingTaggedAnswer("delete"));
        return 0;
    }
    const bool deletesFiles = s.area.fileListPath.empty();
    const std::string question =
        deletesFiles ? "Delete " + countOf(tagged.files, "tagged file", "tagged files") + bytesInBrackets(tagged.bytes) + "?"
                     : "Remove " + countOf(tagged.entries, "tagged entry", "tagged entries") + "? Their files stay.";
    if (confirm == Confirm::Ask && !askAboutTagged(s, question)) {
        s.console.setColors(s.settings.defaultColor);
        return 0;
    }
    int kept = 0;
    int deleted = 0;
    std::int64_t deletedBytes = 0;
    std::vector<std::string> problems;
    if (s.area.fileListPath.empty()) {
        OutcomeTally tally;
        for (int position = 0; position <= s.last; ++position) {
            FileRecord& entry = s.table[position];
            if (!entry.tagged()) continue;
            const FileOutcome result = deleteEntryFile(s, position);
            // Untagged, the entry of a file still on disk survives Remove tagged.
            if (!result) untag(entry);
            if (result && *result == FileAction::Done) {
                ++deleted;
                deletedBytes += entry.size;
            }
            tally.count(result, entry.name);
        }
        kept = tally.failed;
        if (tally.failed > 0)
            problems.push_back(tally.failureText("delete") + ". Their entries stay in the list, untagged.");
        if (tally.notFound > 0) {
            problems.push_back(std::to_string(tally.notFound) + " of the tagged files " +
                               (tally.notFound > 1 ? "were" : "was") + " no longer in the directory.");
        }
    }
    removeTagged(s, Confirm::Given);
    s.tell(deletesFiles ? deletedTaggedAnswer(deleted, deletedBytes) : removedTaggedKeepingFilesAnswer(tagged.entries));
    if (!problems.empty()) showBrowserMessage(s, problems);
    return kept;
}

void deleteEntry(BrowserState& s) { (void)deleteEntry(s, Confirm::Ask); }
void removeEntry(BrowserState& s) { removeEntry(s, Confirm::Ask); }
void deleteTagged(BrowserState& s) { (void)deleteTagged(s, Confirm::Ask); }
void removeTagged(BrowserState& s) { removeTagged(s, Confirm::Ask); }

}  // namespace bw::ui
