#include "ui/browser/avatar_colours.h"

#include "filelist/avatar_codes.h"

namespace bw::ui {

namespace {

constexpr char kLead = static_cast<char>(kAvatarLead);
constexpr char kColour = '\x01';

}  // namespace

// A colour code colours what follows it, up to the next one.
ColouredText avatarColoured(std::string_view text) {
    ColouredText shown;
    int attribute = ColouredText::kRowColours;
    forEachAvatarPiece(
        text, AvatarLongCode::FirstMarkInText,
        [&shown, &attribute](std::string_view run) {
            shown.text.append(run);
            shown.attributes.insert(shown.attributes.end(), run.size(), attribute);
        },
        [&attribute](std::string_view code) {
            if (code.size() >= 3 && code[1] == kColour) attribute = static_cast<unsigned char>(code[2]);
        });
    return shown;
}

bool hasAvatarColour(std::string_view text) {
    for (std::size_t at = text.find(kLead); at != std::string_view::npos; at = text.find(kLead, at + 1))
        if (at + 2 < text.size() && text[at + 1] == kColour) return true;
    return false;
}

}  // namespace bw::ui
