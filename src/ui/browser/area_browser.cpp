#include "ui/browser/area_browser.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "filelist/list_loader.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "ui/screen/popup.h"
#include "ui/selector/area_selector.h"
#include "ui/browser/browser_find.h"
#include "ui/browser/browser_keys.h"
#include "ui/browser/browser_list_on_disk.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/browser_recovery.h"
#include "ui/browser/browser_view.h"
#include "ui/popups/reading_line_box.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

void openArea(BrowserState& s) {
    platform::Console& console = s.console;
    selectWorkingWindow(console);
    console.setColors(s.settings.defaultColor);
    console.clearWindow();
    // Whatever the last screen told in the status row was about that screen.
    drawStatusLine(console, s.settings, {});
    s.statusShown = false;

    s.area = readAreaRecord(BbsLocation{s.settings.drives, s.settings.bbsDirectory}, s.recordPosition);
    drawBrowserHeader(s);

    ReadingLineBox box(console, s.settings.popupColor, platform::monotonicMilliseconds);
    const LoadResult loaded =
        loadFileList(s.settings.drives, s.area, s.settings.noDescription, s.table,
                     [&box](int lineNumber) { box(lineNumber); });
    box.finish();
    console.setColors(s.settings.defaultColor);

    s.top = 0;
    s.row = 1;
    s.changed = 0;
    s.leave = false;
    s.placeholderPut = false;
    s.status.clear();
    s.listIncomplete = loaded.cut;
    s.listRead = loaded.listRead;
    s.listOnDisk = loaded.onDisk;
    s.openedEmpty = loaded.count == 0;
    s.last = loaded.count - 1;
    if (!s.listRead) {
        putPlaceholder(s);
        showBrowserMessage(s, {"FILES.BBS cannot be read: " + s.listRead.reason() + ".",
                               "The list is shown empty and will not be saved, so the file stays as it is.",
                               listWhereLine(s)});
    } else if (loaded.count == 0) {
        // Showing the placeholder changes nothing: the list on disk stays as it is.
        putPlaceholder(s);
    } else {
        learnListContent(s);
    }
    if (!loaded.filesTrouble.empty()) {
        // Their rows read Off-Line; this says why they may be there after all.
        s.status = "Some files cannot be examined: " + loaded.filesTrouble;
    }
    if (s.listIncomplete) {
        // Told now, before D or M change files on disk for a list that can never be saved.
        showBrowserMessage(s, {"Only the first " + countOf(loaded.count, "entry", "entries") +
                                   " of this list could be read: it holds more than " +
                                   std::to_string(s.table.capacity()) +
                                   " entries, or a description longer than 1535 characters.",
                               "Saving is off for this visit, so nothing of the list on disk is lost."});
    }
}

void runBrowserLoop(BrowserState& s) {
    while (!s.leave) {
        const std::string longStatus = takeLongStatus(s);
        redrawBrowser(s);
        if (!longStatus.empty()) drawLongStatus(s, longStatus);
        const platform::KeyPress pressed = s.console.readKey();
        s.status.clear();
        // The answer was about the key before: it goes before this key acts,
        // so that it never stands under the screen this key opens.
        if (s.statusShown) {
            drawStatusLine(s.console, s.settings, {});
            s.statusShown = false;
        }
        dispatchBrowserKey(s, pressed);
    }
}

std::string takeLongStatus(BrowserState& s) {
    if (s.status.size() <= static_cast<std::size_t>(kStatusWidth)) return {};
    return std::exchange(s.status, {});
}

void drawLongStatus(BrowserState& s, const std::string& text) {
    constexpr int kWindowWidth = kWorkRight - kWorkLeft + 1;
    const std::vector<std::string> lines = boxLines(wrapMessage({text}, kWindowWidth - 4));
    const int width = static_cast<int>(lines.front().size());
    const int height = static_cast<int>(lines.size());
    drawPopup(s.console, std::max(1, (kWindowWidth - width) / 2 + 1), std::max(1, (kWorkRows - height) / 2 + 1),
              lines, s.settings.popupColor);
    s.console.setColors(s.settings.defaultColor);
}

namespace {

void placeBarOn(BrowserState& s, const EntryToShow& show) {
    int found = -1;
    if (show.position >= 0 && show.position <= s.last && s.table[show.position].name == show.name) {
        found = show.position;
    }
    for (int k = 0; found < 0 && k <= s.last; ++k) {
        if (platform::equalsIgnoreCase(s.table[k].name, show.name)) found = k;
    }
    if (found < 0) {
        s.tell(show.name + " is no longer in this list");
        return;
    }
    showPosition(s, found);
}

}  // namespace

VisitEnd browseArea(Session& session, int recordPosition, const std::optional<EntryToShow>& show) {
    BrowserState state(session, recordPosition);
    openArea(state);
    offerRecovery(state);
    if (show) placeBarOn(state, *show);
    while (!state.leave) {
        try {
            runBrowserLoop(state);
        } catch (const platform::Interruption& interruption) {
            answerInterruption(state, session, interruption);
        } catch (const std::bad_alloc&) {
            answerAllocationFailure(state, session);
            throw;
        }
    }
    session.selectorNote = state.leftWith;
    return state.areaFileMissing ? VisitEnd::AreaFileMissing : VisitEnd::Left;
}

}  // namespace bw::ui
