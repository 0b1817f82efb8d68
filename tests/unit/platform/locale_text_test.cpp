#include "platform/locale_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets LC_ALL for one test and puts back what was there.
class LocaleVariable {
public:
    explicit LocaleVariable(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) before_ = old;
        ::setenv("LC_ALL", value, 1);
    }
    ~LocaleVariable() {
        if (before_) {
            ::setenv("LC_ALL", before_->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }

private:
    std::optional<std::string> before_;
};

TEST(LocaleText, TypedTextBecomesTheListsBytes) {
    const struct {
        const char* locale;
        std::string typed;
        std::string cp437;
        char32_t unmapped;
    } cases[] = {
        {"C.UTF-8", "caf\xC3\xA9", "caf\x82", 0},          // é
        {"C.UTF-8", "\xC3\x89T\xC3\x89", "\x90T\x90", 0},  // ÉTÉ
        {"C.UTF-8", "ab\xE2\x82\xAC", "", U'\u20AC'},  // € has no byte in the code page
        {"C.UTF-8", "caf\x82", "caf\x82", 0},              // not UTF-8: the bytes as they are
        {"C", "caf\xC3\xA9", "caf\x82", 0},                // a plain locale: today's terminals send UTF-8
        {"C", "caf\x82", "caf\x82", 0},
        {"C.UTF-8", "PLAIN*.ZIP", "PLAIN*.ZIP", 0},
    };
    for (const auto& c : cases) {
        LocaleVariable locale(c.locale);
        const bw::platform::LocaleText text = bw::platform::localeTextToCp437(c.typed);
        EXPECT_EQ(static_cast<std::uint32_t>(text.unmapped), static_cast<std::uint32_t>(c.unmapped)) << c.locale << " " << c.typed;
        if (c.unmapped == 0) {
            EXPECT_EQ(text.cp437, c.cp437) << c.locale << " " << c.typed;
        }
    }
}

}  // namespace
