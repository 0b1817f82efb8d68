#include "ui/browser/browser_leave.h"

#include <string>

#include "platform/keys.h"
#include "ui/browser/browser_answers.h"
#include "ui/screen/popup.h"
#include "ui/browser/browser_save.h"
#include "ui/browser/browser_view.h"
#include "ui/help/help_viewer.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

void leaveArea(BrowserState& s) {
    // A list that could not be read is never saved, so there is nothing to ask.
    while (s.isChanged() && s.listRead) {
        drawPopup(s.console, 23, 9, {boxTop(32), "\xBA Save modified FILES.BBS? [Y/n] \xBA", boxBottom(32)},
                  s.settings.popupColor);
        const platform::KeyPress answer = s.console.readKey().upperCase();
        s.console.setColors(s.settings.defaultColor);
        // Esc is the reflex of someone who wants back, not a "no": the visit
        // goes on with every edit kept.
        if (answer.is(platform::key::Esc)) return;
        // Only an explicit N throws the edits away; a stray key must not.
        if (answer.is('N')) {
            s.leftWith = leftUnsavedAnswer(s.area.number);
            break;
        }
        if (!answer.is('Y') && !answer.is(platform::key::Enter)) continue;
        if (saveBrowserList(s)) {
            s.leftWith = leftSavedAnswer(s.area.number, s.status);
            break;
        }
        // The question comes again over the list, not over what is left of
        // the failure's message box.
        redrawBrowser(s);
    }
    s.leave = true;
}

void showBrowserHelp(BrowserState& s) {
    showHelpTopic(s.console, s.settings, s.env.helpFilePath, 20);
    selectWorkingWindow(s.console);
}

}  // namespace bw::ui
