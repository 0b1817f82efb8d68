#include "fileops/context.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/popup.h"

namespace bw::fileops {

namespace {
// The working window is 78 columns; a box adds "║ " and " ║".
constexpr std::size_t kMessageWidth = 74;
}  // namespace

Context makeContext(const Settings& settings, platform::Console& console, platform::CommandRunner& commands,
                    std::string workDirectory) {
    return Context{settings, console, commands, BbsLocation{settings.drives, settings.bbsDirectory},
                   std::move(workDirectory), {}};
}

int entryPosition(const FileTable& table, int first, int row) {
    const long long position = static_cast<long long>(first) + row - 1;
    if (position < 0 || position >= table.capacity()) return -1;
    return static_cast<int>(position);
}

std::optional<std::string> hostDirectoryOf(const Settings& settings, std::string_view downloadPath) {
    // An empty path would name the program's own directory.
    if (downloadPath.empty()) return std::nullopt;
    return platform::hostPath(settings.drives, downloadPath);
}

std::optional<std::string> locateAreaFile(const Settings& settings, std::string_view downloadPath,
                                          std::string_view name) {
    if (!platform::isPlainFileName(name)) return std::nullopt;
    auto directory = hostDirectoryOf(settings, downloadPath);
    if (!directory) return std::nullopt;
    return platform::findInDirectory(*directory, name);
}

std::string nameForGap(std::string_view name) {
    return platform::fitWithMoreMark(name, kPopupNameWidth);
}

void drawPopupWithName(const Context& context, int column, int row, const std::vector<std::string>& lines,
                       int nameColumn, int nameRow, std::string_view name) {
    platform::drawPopup(context.console, column, row, lines, context.settings.popupColor);
    context.console.gotoXY(nameColumn, nameRow);
    context.console.writeGlyphs(nameForGap(name));
}

void clearPopup(const Context& context, int column, int row, int width, int height) {
    if (context.repaint) {
        context.repaint();
        return;
    }
    if (width <= 0 || height <= 0) return;
    const std::vector<std::string> blanks(static_cast<std::size_t>(height),
                                          std::string(static_cast<std::size_t>(width), ' '));
    platform::drawPopup(context.console, column, row, blanks, context.settings.defaultColor);
}

void tellOperator(const Context& context, const std::vector<std::string>& texts) {
    std::vector<std::string> cut;
    cut.reserve(texts.size());
    for (const auto& text : texts) cut.push_back(text.substr(0, std::min(text.size(), kMessageWidth)));
    const platform::PopupPlace place = platform::showMessage(context.console, cut, context.settings.popupColor);
    clearPopup(context, place.column, place.row, place.width, place.height);
}

}  // namespace bw::fileops
