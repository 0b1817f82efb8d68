#pragma once
// The area summary: counts and sizes of the list and of the tagged entries.
#include "ui/browser/browser_state.h"

namespace bw::ui {

struct AreaTotals {
    int files = 0;              // entries with a name (off-line ones and the placeholder too)
    long long totalSize = 0;    // sum of every entry's size
    int tagged = 0;             // tagged entries with a name
    long long taggedSize = 0;
};

AreaTotals countAreaTotals(const BrowserState& state);

// ?: the summary box; returns after one key. Nothing changes.
void showAreaSummary(BrowserState& state);

}  // namespace bw::ui
