#include "filelist/avatar_codes.h"

#include <cstring>

namespace bw {

void removeAvatarCodes(std::string& text, AvatarLongCode rule) {
    char* const data = text.data();
    std::size_t write = 0;
    // A run moves only to the left of where it stands, over bytes already
    // read, so the bytes still to be read stay where they are.
    forEachAvatarPiece(
        std::string_view(text), rule,
        [data, &write](std::string_view run) {
            if (run.data() != data + write) std::memmove(data + write, run.data(), run.size());
            write += run.size();
        },
        [](std::string_view) {});
    text.resize(write);
}

std::string withoutAvatarCodes(std::string_view text) {
    std::string result(text);
    removeAvatarCodes(result, AvatarLongCode::FirstMarkInText);
    return result;
}

}  // namespace bw
