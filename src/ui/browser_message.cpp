/*
 * Breaks message paragraphs into lines that fit the popup, shows them, then sets the console back
 * to the default colours.
 */
#include "ui/browser_message.h"

#include "platform/popup.h"

namespace bw::ui {

std::vector<std::string> wrapMessage(const std::vector<std::string>& paragraphs) {
    const std::size_t width = kMessageWidth;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string_view rest = paragraph;
        do {
            if (rest.size() <= width) {
                lines.emplace_back(rest);
                break;
            }
            // The search includes index 72, so a blank there still gives a full line of 72
            // characters. The blank itself is dropped; without one, or with only a leading one,
            // the word is split at 72.
            std::size_t cut = rest.rfind(' ', width);
            std::size_t next = cut + 1;
            if (cut == std::string_view::npos || cut == 0) {
                cut = width;
                next = width;
            }
            lines.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(next);
        } while (!rest.empty());
    }
    return lines;
}

void showBrowserMessage(BrowserState& s, const std::vector<std::string>& paragraphs) {
    platform::showMessage(s.console, wrapMessage(paragraphs), s.settings.popupColor);
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
