#pragma once
// AVATAR colour codes in descriptions (0x16 0x01 attribute): shown as the
// colours they name when ShowAvatar is set, the way the BBS shows them to
// callers. No code byte is ever drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The codes go by the rule of the browser's rows.
#include "filelist/avatar_codes.h"

namespace bw::ui {

// A text as it is drawn: its characters, and for each the attribute a
// colour code before it set, or kRowColours where none did.
struct ColouredText {
    static constexpr int kRowColours = -1;
    std::string text;
    std::vector<int> attributes;
};

// The text with its AVATAR codes taken out, as withoutAvatarCodes takes
// them, each character carrying the colour of the last 0x16 0x01 code
// before it. Other codes only go.
ColouredText avatarColoured(std::string_view text);

// Whether the text holds a colour code at all.
bool hasAvatarColour(std::string_view text);

}  // namespace bw::ui
