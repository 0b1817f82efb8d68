#include "platform/locale_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <cwchar>
#include <optional>

#include "platform/cp437.h"

namespace bw::platform {
namespace {

// One UTF-8 sequence at the start of `text`: the character and its length,
// or nothing when the bytes there are no well-formed sequence.
std::optional<std::pair<char32_t, std::size_t>> utf8At(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
    std::size_t length = 0;
    char32_t ch = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        ch = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    return std::pair<char32_t, std::size_t>{ch, length};
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const auto at = utf8At(text);
        if (!at) return false;
        text.remove_prefix(at->second);
    }
    return true;
}

// Where the code page has the character, its byte; printable ASCII and the
// controls (a tab typed on purpose) stay as they are.
void appendCharacter(LocaleText& out, char32_t ch) {
    if (!out.converted()) return;
    if (ch < 0x80) {
        out.cp437.push_back(static_cast<char>(ch));
        return;
    }
    const int byte = cp437::fromUnicode(ch);
    if (byte < 0) {
        out.unmapped = ch;
        return;
    }
    out.cp437.push_back(static_cast<char>(byte));
}

LocaleText fromUtf8(std::string_view typed) {
    LocaleText out;
    while (!typed.empty()) {
        const auto at = utf8At(typed);
        if (!at) {
            out.cp437.push_back(typed[0]);  // not UTF-8 here: the byte as it is
            typed.remove_prefix(1);
            continue;
        }
        appendCharacter(out, at->first);
        typed.remove_prefix(at->second);
    }
    return out;
}

// Through the C library's multibyte conversion, in the locale `locale`.
LocaleText fromLocale(std::string_view typed, locale_t locale) {
    LocaleText out;
    const locale_t before = ::uselocale(locale);
    std::mbstate_t state{};
    while (!typed.empty()) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, typed.data(), typed.size(), &state);
        if (used == 0 || used > typed.size()) {
            // A byte the locale cannot decode (or a NUL): taken as it is.
            out.cp437.push_back(typed[0]);
            typed.remove_prefix(1);
            state = std::mbstate_t{};
            continue;
        }
        appendCharacter(out, static_cast<char32_t>(wide));
        typed.remove_prefix(used);
    }
    ::uselocale(before);
    return out;
}

}  // namespace

LocaleText localeTextToCp437(std::string_view typed) {
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    const char* codeset = locale != nullptr ? ::nl_langinfo_l(CODESET, locale) : nullptr;
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    // A locale that names no character set beyond ASCII (the C locale of a
    // service, a missing one) says nothing of the bytes above 127: today's
    // terminals send UTF-8 there.
    const bool plain = codeset == nullptr || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
    LocaleText out;
    if (utf8 || (plain && isUtf8(typed))) {
        out = fromUtf8(typed);
    } else if (plain) {
        out.cp437 = std::string(typed);
    } else {
        out = fromLocale(typed, locale);
    }
    if (locale != nullptr) ::freelocale(locale);
    return out;
}

}  // namespace bw::platform
