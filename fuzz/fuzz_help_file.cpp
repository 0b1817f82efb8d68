// Shows topics of an arbitrary BRINDLEW.HLP in the working window. The viewer
// must draw inside its box only, leave the box's frame whole, and never read
// past the file. Keys come from a short script; running out of keys ends a
// topic that keeps asking.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "fuzz_input_file.h"
#include "platform/console.h"
#include "support/scripted_keys.h"
#include "ui/help/help_viewer.h"

namespace {

const std::string& helpFile() {
    static const std::string path = bw::fuzz::inputFilePath("BRINDLEW.HLP");
    return path;
}

// The working window of the interactive screens.
constexpr int kLeft = 2, kTop = 3, kRight = 79, kBottom = 23;
// The box, in screen positions: window columns 2-77, rows 2-20.
constexpr int kBoxLeft = kLeft + 1, kBoxRight = kLeft + 76, kBoxTop = kTop + 1, kBoxBottom = kTop + 19;

void checkScreen(const bw::platform::Console& console) {
    const bw::platform::Cell blank{};
    for (int row = 1; row <= bw::platform::kScreenRows; ++row) {
        for (int column = 1; column <= bw::platform::kScreenColumns; ++column) {
            const unsigned char ch = console.cell(column, row).ch;
            const bool inBox = column >= kBoxLeft && column <= kBoxRight && row >= kBoxTop && row <= kBoxBottom;
            if (!inBox) {
                if (!(console.cell(column, row) == blank)) std::abort();
                continue;
            }
            unsigned char frame = 0;
            if (row == kBoxTop) frame = column == kBoxLeft ? 0xC9 : column == kBoxRight ? 0xBB : 0xCD;
            // The bottom border carries the box's own words ("Press any key") between its corners.
            else if (row == kBoxBottom) frame = column == kBoxLeft ? 0xC8 : column == kBoxRight ? 0xBC : 0;
            else if (column == kBoxLeft || column == kBoxRight) frame = 0xBA;
            if (frame != 0 && ch != frame) std::abort();
        }
    }
}

void show(const std::string& path, int topic) {
    bw::Settings settings;
    bw::platform::Console console;
    namespace key = bw::platform::key;
    bw::test::ScriptedKeys keys({key::Esc, key::Enter, bw::platform::kExtendedPrefix, bw::platform::scan::F1,
                                     key::Enter, key::Esc, ' ', key::Enter});
    console.attach(&keys);
    console.setWindow(kLeft, kTop, kRight, kBottom);
    try {
        bw::ui::showHelpTopic(console, settings, path, topic);
    } catch (const bw::test::ScriptExhausted&) {
    }
    checkScreen(console);
    // Topics from 90 on are shown without waiting for a key.
    if (topic >= 90 && keys.presents != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = helpFile();
    bw::fuzz::writeInputFile(path, data, size);
    for (int topic : {5, 10, 20, 30, 91}) show(path, topic);
    // The topic of the first index entry, so that every number can be reached.
    if (size >= 2) show(path, static_cast<std::int16_t>(data[0] | data[1] << 8));
    return 0;
}
