/*
 * These tests check readDecimal, which skips leading blanks, takes an optional sign and reads
 * digits up to the first other character. Text without digits counts as 0, and a value outside the
 * given range becomes its nearest bound.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace bw::platform {
namespace {

constexpr DecimalRange k32Bits{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
constexpr DecimalRange k64Bits{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
// Zero lies outside this range, so it shows that the bounds apply to small values too: "0" and
// "-5" both give 2, and "11" gives 10.
constexpr DecimalRange kSmall{2, 10};

TEST(ReadDecimal, SignDigitsAndTheBoundsOfItsRange) {
    const struct {
        std::string text;
        DecimalRange range;
        std::int64_t value;
    } cases[] = {
        {"", k32Bits, 0},
        {"abc", k32Bits, 0},
        {"  12", k32Bits, 12},
        {" \t\n\v\f\r12", k32Bits, 12},
        {"-7", k32Bits, -7},
        {"+7x", k32Bits, 7},
        {"- 7", k32Bits, 0},
        {"12 34", k32Bits, 12},
        {"00000000000000000000042", k32Bits, 42},
        {"2147483647", k32Bits, 2147483647},
        {"2147483648", k32Bits, 2147483647},
        {"-2147483648", k32Bits, -2147483647 - 1},
        {"-2147483649", k32Bits, -2147483647 - 1},
        {"123456789012345678901234567890", k32Bits, 2147483647},
        {"9223372036854775807", k64Bits, std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", k64Bits, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", k64Bits, std::numeric_limits<std::int64_t>::min()},
        {"-99999999999999999999", k64Bits, std::numeric_limits<std::int64_t>::min()},
        {"5", kSmall, 5},
        {"0", kSmall, 2},
        {"-5", kSmall, 2},
        {"11", kSmall, 10},
    };
    // The 20 and 30 digit rows exceed 64 bits, so the limit must take hold while digits are being
    // read, before the sum can overflow.
    for (const auto& c : cases) EXPECT_EQ(readDecimal(c.text, c.range), c.value) << c.text;
}

TEST(ReadDecimal, SkipsOnlyTheBlanksItIsGiven) {
    EXPECT_EQ(readDecimal(" \t5", k32Bits, " \t"), 5);
    // The given set replaces the default one. A vertical tab is then no blank, so reading stops
    // before the 5 and gives 0.
    EXPECT_EQ(readDecimal("\v5", k32Bits, " \t"), 0);
    EXPECT_EQ(readDecimal("\v5", k32Bits), 5);
}

}  // namespace
}  // namespace bw::platform
