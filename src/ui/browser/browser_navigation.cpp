#include "ui/browser/browser_navigation.h"

#include "ui/browser/browser_answers.h"
#include "ui/popups/list_window.h"

namespace bw::ui {

namespace {

// The browser keeps its window in its state, where the other commands adjust
// it too; a move goes through the shared window and back.
template <void (ListWindow::*move)()>
void moveWindow(BrowserState& s) {
    ListWindow window{s.last + 1, kBrowserRows, s.top, s.row};
    (window.*move)();
    s.top = window.top;
    s.row = window.row;
}

}  // namespace

void moveUp(BrowserState& s) { moveWindow<&ListWindow::up>(s); }
void moveDown(BrowserState& s) { moveWindow<&ListWindow::down>(s); }
void pageUp(BrowserState& s) { moveWindow<&ListWindow::pageUp>(s); }
void pageDown(BrowserState& s) { moveWindow<&ListWindow::pageDown>(s); }
void moveHome(BrowserState& s) { moveWindow<&ListWindow::home>(s); }
void moveEnd(BrowserState& s) { moveWindow<&ListWindow::end>(s); }

// Tags live only in memory (FILES.BBS has no place for them), so none of
// these marks the list as changed.
void toggleTagAndMoveDown(BrowserState& s) {
    toggleTag(s.barEntry());
    moveDown(s);
}

void tagAll(BrowserState& s) {
    int tagged = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (entry.name.empty()) continue;
        tag(entry);
        ++tagged;
    }
    s.tell(taggedCountAnswer(tagged, "tagged"));
}

void untagAll(BrowserState& s) {
    int untagged = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (entry.name.empty() || !entry.tagged()) continue;
        untag(entry);
        ++untagged;
    }
    s.tell(taggedCountAnswer(untagged, "untagged"));
}

}  // namespace bw::ui
