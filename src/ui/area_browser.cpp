#include "ui/area_browser.h"

#include "filelist/list_loader.h"
#include "platform/popup.h"
#include "ui/area_selector.h"
#include "ui/browser_keys.h"
#include "ui/browser_view.h"
#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

// The box is drawn when the loader reports its first line, so that a list
// that cannot be opened shows no box.
class ReadingLineBox {
public:
    explicit ReadingLineBox(BrowserState& state) : state_(state) {}

    void operator()(int lineNumber) {
        platform::Console& console = state_.console;
        const ColorPair colors = state_.settings.popupColor;
        if (!drawn_) {
            platform::drawPopup(console, 28, 9,
                                {boxTop(21), "\xBA Reading line #      \xBA", boxBottom(21)}, colors);
            drawn_ = true;
        }
        console.setForeground(colors.foreground);
        console.gotoXY(45, 10);
        console.print("%d", lineNumber);
        // The screen reaches the terminal only before a key is read; a long
        // list shows its progress now and then rather than at every line.
        if (lineNumber == 1 || lineNumber % 64 == 0) {
            console.present();
        }
    }

private:
    BrowserState& state_;
    bool drawn_ = false;
};

}  // namespace

void openArea(BrowserState& s) {
    platform::Console& console = s.console;
    selectWorkingWindow(console);
    console.setColors(s.settings.defaultColor);
    console.clearWindow();

    s.area = readAreaRecord(BbsLocation{s.settings.drives, s.settings.bbsDirectory}, s.recordPosition);
    drawBrowserHeader(s);

    ReadingLineBox box(s);
    const LoadResult loaded =
        loadFileList(s.settings.drives, s.area, s.settings.noDescription, s.table,
                     [&box](int lineNumber) { box(lineNumber); });
    console.setColors(s.settings.defaultColor);

    s.top = 0;
    s.row = 1;
    s.changed = 0;
    s.leave = false;
    s.listIncomplete = loaded.cut;
    s.last = loaded.count - 1;
    if (loaded.count == 0) {
        putPlaceholder(s);
        // Leaving then offers to save, which writes the placeholder's line.
        s.markChanged();
    }
}

void runBrowserLoop(BrowserState& s) {
    while (!s.leave) {
        redrawBrowser(s);
        dispatchBrowserKey(s, s.console.readKey());
    }
}

int browseArea(Session& session, int recordPosition) {
    BrowserState state(session, recordPosition);
    openArea(state);
    runBrowserLoop(state);
    return state.areaFileMissing ? kAreaFileMissing : 0;
}

}  // namespace bw::ui
