#include "batch/list_utf8.h"

#include "platform/cp437.h"

namespace bw::batch {

void appendListTextAsUtf8(std::string& out, std::string_view cp437) {
    out.reserve(out.size() + cp437.size() + cp437.size() / 2);
    for (char c : cp437) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && byte >= 0x20 && byte != 0x7F) {
            out += c;  // printable ASCII is itself
        } else if (byte == '\r' || byte == '\n') {
            out += c;  // only the lists' own line ends hold these: descriptions never do
        } else {
            cp437::appendUtf8(out, cp437::glyph(byte));
        }
    }
}

}  // namespace bw::batch
