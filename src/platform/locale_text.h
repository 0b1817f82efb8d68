#pragma once
// Text typed on the command line, in the encoding of the operator's locale
// (UTF-8 on today's systems, a Latin set on older ones), as the CP437 bytes
// the BBS's lists are written in.
#include <string>
#include <string_view>

namespace bw::platform {

struct LocaleText {
    std::string cp437;      // the text in code page 437, when every character has a byte there
    char32_t unmapped = 0;  // else the first character the code page lacks
    bool converted() const { return unmapped == 0; }
};

// Decodes `typed` by the locale the environment names (LC_ALL, LC_CTYPE,
// LANG). Bytes the locale cannot decode are taken as CP437 bytes already,
// so a list's own bytes typed through a raw terminal still find themselves.
LocaleText localeTextToCp437(std::string_view typed);

}  // namespace bw::platform
