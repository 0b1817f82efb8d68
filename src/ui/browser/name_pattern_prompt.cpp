/*
 * Redraws the browser so the prompt opens over the current list, then asks for at most
 * kNamePatternLength characters.
 */
#include "ui/browser/name_pattern_prompt.h"

#include "ui/browser/browser_view.h"
#include "ui/popups/text_prompt.h"

namespace bw::ui {

std::optional<std::string> askForNamePattern(BrowserState& s, std::string_view label, std::string_view remembered) {
    redrawBrowser(s);
    return askForText(s.console, s.settings, label, remembered, kNamePatternLength);
}

}  // namespace bw::ui
