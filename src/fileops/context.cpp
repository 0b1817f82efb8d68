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

std::string joinHostPath(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

std::string topBorder(std::size_t innerWidth) { return "\xC9" + std::string(innerWidth, '\xCD') + "\xBB"; }

std::string bottomBorder(std::size_t innerWidth) { return "\xC8" + std::string(innerWidth, '\xCD') + "\xBC"; }

std::string nameForGap(std::string_view name) {
    if (name.size() <= kPopupNameWidth) return std::string(name);
    return std::string(name.substr(0, kPopupNameWidth - 1)) + '\xAF';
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
    const auto lines = platform::boxLines(cut);
    platform::Console& console = context.console;
    const int width = static_cast<int>(lines.front().size());
    const int height = static_cast<int>(lines.size());
    const int column = std::max(1, (console.windowRight() - console.windowLeft() + 1 - width) / 2 + 1);
    const int row = std::max(1, (console.windowBottom() - console.windowTop() + 1 - height) / 2 + 1);
    platform::drawPopup(console, column, row, lines, context.settings.popupColor);
    if (console.readKey() == 0) console.readKey();
    clearPopup(context, column, row, width, height);
}

}  // namespace bw::fileops
