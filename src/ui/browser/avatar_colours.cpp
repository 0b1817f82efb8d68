#include "ui/browser/avatar_colours.h"

#include <algorithm>
#include <cstddef>

namespace bw::ui {

namespace {

constexpr char kLead = '\x16';
constexpr char kColour = '\x01';
constexpr char kLongCode = '\x10';

}  // namespace

// The codes go as withoutAvatarCodes removes them: 0x16 and two bytes, or
// three when the text's first 0x10 stands two places after the 0x16; a code
// cut off by the end of the text goes whole.
ColouredText avatarColoured(std::string_view text) {
    ColouredText shown{std::string(text), std::vector<int>(text.size(), ColouredText::kRowColours)};
    std::string& result = shown.text;
    for (;;) {
        const std::size_t lead = result.find(kLead);
        if (lead == std::string::npos) break;
        const std::size_t longCode = result.find(kLongCode);
        const std::size_t length = longCode == lead + 2 ? 4 : 3;
        const bool colour = lead + 2 < result.size() && result[lead + 1] == kColour;
        const int attribute = colour ? static_cast<unsigned char>(result[lead + 2]) : ColouredText::kRowColours;
        const std::size_t end = std::min(result.size(), lead + length);
        result.erase(lead, end - lead);
        shown.attributes.erase(shown.attributes.begin() + static_cast<std::ptrdiff_t>(lead),
                               shown.attributes.begin() + static_cast<std::ptrdiff_t>(end));
        // Codes are met from the left: a later one colours what follows it.
        if (colour)
            for (std::size_t i = lead; i < shown.attributes.size(); ++i) shown.attributes[i] = attribute;
    }
    return shown;
}

bool hasAvatarColour(std::string_view text) {
    for (std::size_t at = text.find(kLead); at != std::string_view::npos; at = text.find(kLead, at + 1))
        if (at + 2 < text.size() && text[at + 1] == kColour) return true;
    return false;
}

}  // namespace bw::ui
