/*
 * Checks that a Result is true only when it holds a value, and that a failure gives its text back
 * through reason().
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::platform {
namespace {

// An even number gives its half, as 8 gives 4; an odd one gives a reason that names it.
Result<int> halve(int n) {
    if (n % 2 != 0) return failure(std::to_string(n) + " is odd");
    return n / 2;
}

Result<> checkEven(int n) {
    if (n % 2 != 0) return failure("odd");
    return {};
}

TEST(Result, CarriesTheValueOrTheReason) {
    const Result<int> half = halve(8);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, 4);
    EXPECT_TRUE(half.reason().empty());

    const Result<int> odd = halve(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.reason(), "7 is odd");

    EXPECT_TRUE(checkEven(2));
    EXPECT_FALSE(checkEven(3));
    EXPECT_EQ(checkEven(3).reason(), "odd");
}

// A failure whose reason is not known still is a failure.
TEST(Result, AFailureWithoutWordsIsStillAFailure) {
    EXPECT_FALSE(Result<>(failure("")));
    EXPECT_FALSE(Result<std::string>(failure("")));
    // An empty string is still a value, so emptiness alone must not read as failure.
    EXPECT_TRUE(Result<std::string>(std::string()));
}

}  // namespace
}  // namespace bw::platform
