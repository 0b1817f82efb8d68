#include "ui/browser_delete.h"

#include <string>
#include <vector>

#include "ui/popup.h"
#include "ui/browser_files.h"
#include "ui/browser_message.h"
#include "ui/screen_layout.h"
#include "ui/cd_rom_rule.h"

namespace bw::ui {

namespace {


constexpr int kNameColumn = 33;
// The blanks between the word and "?" that the name is written into.
constexpr std::size_t kNameRoom = 13;

bool askAboutEntry(BrowserState& s, const char* textLine) {
    drawPopup(s.console, 24, 9, {boxTop(29), textLine, boxBottom(29)}, s.settings.popupColor);
    s.console.gotoXY(kNameColumn, 10);
    s.console.writeGlyphs(fitWithMoreMark(s.barEntry().name, kNameRoom));
    return askYesNo(s.console, YesNoDefault::No);
}

bool askAboutTagged(BrowserState& s, const char* textLine) {
    drawPopup(s.console, 25, 9, {boxTop(27), textLine, boxBottom(27)}, s.settings.popupColor);
    return askYesNo(s.console, YesNoDefault::No);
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
        const int lastBefore = s.last;
        s.table.removeEntry(s.top, s.row, lastBefore);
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
    if (s.area.fileListPath.empty()) {
        const std::string name = s.barEntry().name;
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
    // Told over the list it has already left.
    if (!vanished.empty())
        showBrowserMessage(s, {vanished + " is no longer in the directory; its entry is removed."});
    return true;
}

void removeTagged(BrowserState& s, Confirm confirm) {
    if (s.area.cdRom()) {
        s.tell(cdRomReason(s.area.number) + ": tagged entries stay; R removes one");
        return;
    }
    if (confirm == Confirm::Given || askAboutTagged(s, "\xBA Remove tagged files [y/N] \xBA")) {
        bool removed = false;
        for (int position = s.last; position >= 0; --position) {
            if (!s.table[position].tagged()) continue;
            const int lastBefore = s.last;
            s.table.removeEntry(position, 1, lastBefore);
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
    if (s.area.cdRom()) {
        s.tell(cdRomReason(s.area.number) + ": its files are not deleted");
        return 0;
    }
    if (confirm == Confirm::Ask && !askAboutTagged(s, "\xBA Delete tagged files [y/N] \xBA")) {
        s.console.setColors(s.settings.defaultColor);
        return 0;
    }
    int kept = 0;
    std::vector<std::string> problems;
    if (s.area.fileListPath.empty()) {
        OutcomeTally tally;
        for (int position = 0; position <= s.last; ++position) {
            FileRecord& entry = s.table[position];
            if (!entry.tagged()) continue;
            const FileOutcome result = deleteEntryFile(s, position);
            // Untagged, the entry of a file still on disk survives Remove tagged.
            if (!result) untag(entry);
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
    if (!problems.empty()) showBrowserMessage(s, problems);
    return kept;
}

void deleteEntry(BrowserState& s) { (void)deleteEntry(s, Confirm::Ask); }
void removeEntry(BrowserState& s) { removeEntry(s, Confirm::Ask); }
void deleteTagged(BrowserState& s) { (void)deleteTagged(s, Confirm::Ask); }
void removeTagged(BrowserState& s) { removeTagged(s, Confirm::Ask); }

}  // namespace bw::ui
