#include "filelist/avatar_codes.h"

namespace bw {
namespace {
constexpr char kLongCode = 0x10;
}  // namespace

std::string withoutAvatarCodes(std::string_view text) {
    std::string result(text);
    for (;;) {
        const std::size_t lead = result.find(static_cast<char>(kAvatarLead));
        if (lead == std::string::npos) break;
        const std::size_t longCode = result.find(kLongCode);
        const std::size_t length = longCode == lead + 2 ? 4 : 3;
        result.erase(lead, length);  // erase stops at the end: nothing past it is read
    }
    return result;
}

}  // namespace bw
