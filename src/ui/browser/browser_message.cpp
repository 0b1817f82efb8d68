/*
 * Breaks message paragraphs into box lines and shows them over a freshly drawn list. wrapGreedily
 * does the breaking for one width, and wrapMessage repeats it at smaller widths to even out the
 * lines.
 */
#include "ui/browser/browser_message.h"

#include <string_view>

#include "ui/screen/popup.h"
#include "ui/browser/browser_view.h"

namespace bw::ui {

namespace {

// "║ " and " ║" around each line.
constexpr int kBorderColumns = 4;

// Fills each line as far as `width` allows.
std::vector<std::string> wrapGreedily(const std::vector<std::string>& paragraphs, std::size_t width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string_view rest = paragraph;
        // The test comes last so that an empty paragraph still yields one blank line.
        do {
            if (rest.size() <= width) {
                lines.emplace_back(rest);
                break;
            }
            // The search includes index width itself: a blank there leaves a line of exactly width
            // characters, and the blank is dropped.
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

}  // namespace

std::vector<std::string> wrapMessage(const std::vector<std::string>& paragraphs, std::size_t width) {
    // At width 0 the forced cut would remove nothing and the loop would never end.
    if (width == 0) width = 1;
    std::vector<std::string> lines = wrapGreedily(paragraphs, width);
    if (lines.size() == paragraphs.size()) return lines;  // nothing had to be broken
    // For "aaaa bbbb cc" at width 10 the first pass gives "aaaa bbbb" and "cc". Width 7 still
    // needs two lines, "aaaa" and "bbbb cc"; width 6 needs three, so the result of 7 stays.
    for (std::size_t narrower = width - 1; narrower > 0; --narrower) {
        std::vector<std::string> candidate = wrapGreedily(paragraphs, narrower);
        if (candidate.size() != lines.size()) break;
        lines = std::move(candidate);
    }
    return lines;
}

void showBrowserMessage(BrowserState& s, const std::vector<std::string>& paragraphs) {
    redrawBrowser(s);
    const int windowWidth = s.console.windowRight() - s.console.windowLeft() + 1;
    const int width = windowWidth > kBorderColumns ? windowWidth - kBorderColumns : 1;
    showMessage(s.console, wrapMessage(paragraphs, static_cast<std::size_t>(width)),
                          s.settings.popupColor);
    s.console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
