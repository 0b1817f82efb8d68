/*
 * Alternates between choosing an area and browsing it, with the record position carried from each
 * round to the next.
 */
#include "ui/interactive.h"

#include "ui/browser/area_browser.h"
#include "ui/selector/area_selector.h"
#include "ui/search/hits_window.h"
#include "ui/screen/main_frame.h"

namespace bw::ui {

int runInteractive(Session& session) {
    drawMainFrame(session.console, session.env.settings, true);
    int position = 1;
    for (;;) {
        const AreaChoice chosen = selectArea(session, position, SelectorMode::Interactive, {}, runAreaSearch);
        // Tested first, so that a missing file returns 1 and not the 0 of a plain quit.
        if (chosen.areaFileIsMissing()) return 1;
        if (!chosen.isArea()) return 0;
        // The selector opens again on the area just left.
        position = chosen.recordPosition;
        if (browseArea(session, position) == VisitEnd::AreaFileMissing) return 1;
    }
}

}  // namespace bw::ui
