#include "batch/list_utf8.h"

#include <gtest/gtest.h>

namespace bw::batch {
namespace {

TEST(ListUtf8, EveryByteAsItsGlyphButTheLineEnds) {
    const struct {
        std::string cp437;
        std::string utf8;
    } cases[] = {
        {"Plain ASCII ~!", "Plain ASCII ~!"},
        {"\r\n", "\r\n"},
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // the box corners and rule
        {"\x81\x94\xE1", "\xC3\xBC\xC3\xB6\xC3\x9F"},              // ü ö ß
        {"\x07\x1B\x01", "\xE2\x80\xA2\xE2\x86\x90\xE2\x98\xBA"},  // bell, escape, smiley as pictures
        {"\x7F\xFF", "\xE2\x8C\x82\xC2\xA0"},                      // the house and the no-break space
        {"\x09\x0C", "\xE2\x97\x8B\xE2\x99\x80"},                   // tab and form feed are pictures too
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out = "kept:";
        appendListTextAsUtf8(out, c.cp437);
        EXPECT_EQ(out, "kept:" + c.utf8);
    }
}

}  // namespace
}  // namespace bw::batch
