#include "ui/browser_navigation.h"

namespace bw::ui {

// The window shows 21 rows: entry numbers top + 1 .. top + 21.
namespace {
constexpr int kPageStep = kBrowserRows - 1;  // a page move keeps one row in common
}

void moveUp(BrowserState& s) {
    if (s.row > 1) {
        --s.row;
    } else if (s.top > 0) {
        --s.top;
    }
}

void moveDown(BrowserState& s) {
    if (s.row < kBrowserRows && s.row < s.last + 1) {
        ++s.row;
    } else if (s.top + kPageStep < s.last) {
        ++s.top;
    }
}

void pageUp(BrowserState& s) {
    if (s.top > kPageStep) {
        s.top -= kPageStep;
    } else {
        s.top = 0;
        s.row = 1;
    }
}

void pageDown(BrowserState& s) {
    if (s.top + 2 * kPageStep + 1 <= s.last) {
        s.top += kPageStep;
    } else if (s.last > kPageStep) {
        s.top = s.last - kPageStep;
        s.row = kBrowserRows;
    } else {
        s.row = s.last + 1;
    }
}

void moveHome(BrowserState& s) {
    s.top = 0;
    s.row = 1;
}

void moveEnd(BrowserState& s) {
    if (s.last >= kBrowserRows) {
        s.top = s.last - kPageStep;
        s.row = kBrowserRows;
    } else {
        s.row = s.last + 1;
    }
}

// Tags live only in memory (FILES.BBS has no place for them), so none of
// these marks the list as changed.
void toggleTagAndMoveDown(BrowserState& s) {
    toggleTag(s.barEntry());
    moveDown(s);
}

void tagAll(BrowserState& s) {
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.name.empty() && !entry.tagged()) entry.flags |= kFlagTagged;
    }
}

void untagAll(BrowserState& s) {
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.name.empty() && entry.tagged()) entry.flags &= ~kFlagTagged;
    }
}

}  // namespace bw::ui
