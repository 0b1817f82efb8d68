#pragma once
// Shared set-up of the browser command tests: one area "Utilities" (number
// 12) on a test BBS, the browser opened on it with keys from a script, and
// the files on disk read back byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/date_word.h"
#include "support/forked_child.h"
#include "support/text_lines.h"
#include "testbbs/test_bbs.h"
#include "ui/browser/area_browser.h"
#include "ui/screen/screen_layout.h"
#include "ui_fixture.h"

namespace bw::ui::test {

// Runs a piece of a test where the host refuses for real (bw::test::inChild).
using bw::test::ChildLimits;
using bw::test::inChild;

namespace scan = platform::scan;

using bw::test::dateWord;

using bw::testbbs::localNoon;

using bw::test::contains;
using bw::test::crlf;

// The window's 21 rows, one line each.
inline std::string windowLines(const platform::Console& screen) {
    std::string text;
    for (int row = 1; row <= 21; ++row) text += windowRow(screen, row) + "\n";
    return text;
}

// The question on leaving a changed list, as its box's middle row shows it.
const std::string kSaveQuestion = "\xBA Save modified FILES.BBS? [Y/n] \xBA";

// A list line: the name padded to 14, then the text.
inline std::string entryLine(const std::string& name, const std::string& text) {
    return name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ') + text;
}

class CommandsTest : public UiTest {
protected:
    CommandsTest() {
        app.table.allocate();
        area.name = "Utilities";
        area.number = 12;
        area.downloadPath = "C:\\FILES\\UTIL\\";
    }

    // SYSFILE.DAT with the area, and its list.
    void writeArea(const std::vector<std::string>& lines) {
        bbs.writeAreas({area});
        bbs.writeList(area, lines);
    }
    void writeFile(const std::string& name, int size, std::time_t lastWrite = localNoon(1999, 12, 31)) {
        bbs.writeAreaFile(area, name, std::string(static_cast<std::size_t>(size), 'x'), lastWrite);
    }

    std::string areaHost(const std::string& name) const { return bbs.host(area.downloadPath) + name; }
    std::string listHost() const {
        return area.fileListPath.empty() ? areaHost("FILES.BBS") : bbs.host(area.fileListPath);
    }
    bool onDisk(const std::string& name) const { return ::access(areaHost(name).c_str(), F_OK) == 0; }
    std::string readHost(const std::string& hostPath) const {
        return ::access(hostPath.c_str(), F_OK) == 0 ? testbbs::readFile(hostPath) : std::string("<none>");
    }
    // The area's list and its backup on disk, "<none>" where there is none.
    std::string list() const { return readHost(listHost()); }
    std::string backup() const { return readHost(areaHost("FILES.BAK")); }

    BrowserState& open() {
        state = std::make_unique<BrowserState>(session, 1);
        openArea(*state);
        firstKeyScreen = keys.screens.size();
        return *state;
    }
    // The screen as it stood when the browser's i-th key read was made (0 is
    // the first); both halves of an extended key count.
    const platform::Console& atKey(std::size_t i) const { return keys.screens.at(firstKeyScreen + i); }
    std::size_t keyReads() const { return keys.screens.size() - firstKeyScreen; }
    // Runs the key loop on the opened area until a command leaves; every
    // key of the script must have been read by then.
    void run() {
        runBrowserLoop(*state);
        EXPECT_TRUE(keys.empty()) << "keys left over";
    }
    // Opens the area and runs the script.
    BrowserState& browse() {
        open();
        run();
        return *state;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (int position = 0; position <= state->last; ++position) result.push_back(app.table[position].name);
        return result;
    }

    // The first screen (as it stood at a key read) whose window shows `text`.
    const platform::Console* screenWith(const std::string& text) const {
        for (const auto& screen : keys.screens) {
            if (contains(windowLines(screen), text)) return &screen;
        }
        return nullptr;
    }
    bool anyScreenShows(const std::string& text) const { return screenWith(text) != nullptr; }
    // How many screens (as they stood at key reads) show `text` in the window.
    int screensWith(const std::string& text) const {
        int n = 0;
        for (const auto& screen : keys.screens) n += contains(windowLines(screen), text) ? 1 : 0;
        return n;
    }

    // The status row's left part (screen columns 2 to 69 of row 25), blanks behind it cut.
    static std::string statusOf(const platform::Console& screen) {
        std::string text = screen.rowText(25, 2, 69);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // Whether the status row held exactly `text` at some key read.
    bool statusWasShown(const std::string& text) const {
        for (const auto& screen : keys.screens) {
            if (statusOf(screen) == text) return true;
        }
        return false;
    }
    // The status rows of the screens, in order: the empty ones left out, and
    // one line for the screens that follow each other with the same one (both
    // halves of an extended key are read on one screen).
    std::vector<std::string> statusLines() const {
        std::vector<std::string> lines;
        std::string previous;
        for (const auto& screen : keys.screens) {
            const std::string line = statusOf(screen);
            if (!line.empty() && line != previous) lines.push_back(line);
            previous = line;
        }
        return lines;
    }

    // The popup lines at a window position with the popup colours on every cell.
    ::testing::AssertionResult popupAt(const platform::Console& screen, int column, int row,
                                       const std::vector<std::string>& lines) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int r = row + static_cast<int>(i);
            const int width = static_cast<int>(lines[i].size());
            const std::string shown = windowText(screen, column, r, width);
            if (shown != lines[i])
                return ::testing::AssertionFailure() << "row " << r << ": '" << shown << "' not '" << lines[i] << "'";
            for (int c = column; c < column + width; ++c) {
                if (screen.cell(c + 1, r + 2).attribute != popupAttribute())
                    return ::testing::AssertionFailure() << "colour at column " << c << ", row " << r;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Lets an unprivileged user read the BBS tree (mkdtemp makes its root private).
    void openTreeToOthers() const {
        for (const std::string& dir : {bbs.root(), bbs.root() + "/c", bbs.root() + "/c/LORA",
                                       bbs.root() + "/c/FILES", bbs.host(area.downloadPath)})
            ::chmod(dir.c_str(), 0755);
    }

    testbbs::AreaSpec area;
    std::unique_ptr<BrowserState> state;
    std::size_t firstKeyScreen = 0;  // screens presented while the list was read come first
};

}  // namespace bw::ui::test
