// Takes AVATAR colour codes out of arbitrary descriptions, for the browser's
// rows and for the generated lists. Neither may read past the text: the
// display gets its text at the very end of an allocation of its own, and the
// lists' remover gets a string whose spare room holds more code bytes that it
// must not see. Both are checked against the rules they follow, and against
// each other where those rules agree (no 0x10 in the text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "batch/list_entry.h"
#include "filelist/file_table.h"
#include "ui/browser/browser_view.h"

namespace {

constexpr char kLead = 0x16;
constexpr char kLong = 0x10;

// The display's rule: repeatedly the first 0x16 goes with the two bytes after
// it, or three when the text's first 0x10 stands two places after it.
std::string displayRule(std::string_view input) {
    std::string text(input);
    for (;;) {
        const std::size_t lead = text.find(kLead);
        if (lead == std::string::npos) return text;
        const std::size_t longCode = text.find(kLong);
        std::size_t length = longCode == lead + 2 ? 4 : 3;
        if (length > text.size() - lead) length = text.size() - lead;
        text.erase(lead, length);
    }
}

// The lists' rule: each 0x16 starts a code of three bytes, four when its
// third byte is 0x10; a code cut short goes to the end.
std::string listRule(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != kLead) {
            out += text[at++];
            continue;
        }
        const std::size_t length = at + 2 < text.size() && text[at + 2] == kLong ? 4 : 3;
        at = text.size() - at < length ? text.size() : at + length;
    }
    return out;
}

[[noreturn]] void fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the input's bytes, nothing behind them.
    std::unique_ptr<char[]> exact(new char[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(exact.get(), data, size);
    const std::string_view input(exact.get(), size);

    const std::string shown = bw::withoutAvatarCodes(input);
    if (shown != displayRule(input)) fail();
    if (shown.find(kLead) != std::string::npos) fail();

    // Room behind the text filled with what would lengthen or start a code.
    std::string listed;
    listed.reserve(size + 8);
    listed.assign(input);
    listed.append("\x10\x16\x10\x16\x10\x16\x10\x16");
    listed.resize(size);
    bw::batch::stripAvatarCodes(listed);
    if (listed != listRule(input)) fail();
    if (listed.find(kLead) != std::string::npos) fail();
    if (input.find(kLong) == std::string_view::npos && listed != shown) fail();

    // The rows built from the description, in every form the browser has.
    bw::FileRecord entry;
    entry.description.assign(input.substr(0, bw::kMaxDescriptionLength));
    entry.name = "FOO.ZIP";
    for (const std::int32_t flags : {std::int32_t{0}, std::int32_t{bw::kFlagTagged}, std::int32_t{bw::kFlagComment},
                                      std::int32_t{bw::kFlagComment | bw::kFlagTagged}}) {
        entry.flags = flags;
        entry.size = flags == 0 ? 1234 : 0;
        entry.date = 0x2A5F;
        for (bool showAvatar : {false, true}) {
            const std::string line = bw::ui::displayDescription(entry, showAvatar);
            if (!showAvatar && line.find(kLead) != std::string::npos) fail();
            if (line.size() > 77) fail();
            (void)bw::ui::formatEntryRow(entry, showAvatar);
        }
    }
    return 0;
}
