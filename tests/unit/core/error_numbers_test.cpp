/*
 * Checks that the error numbers listed here each have an explanation of their own, and pins the
 * exact wording of two.
 */
#include "core/error_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace core {
namespace {

TEST(ErrorExplanation, EveryErrorNumberTheProgramRaisesHasItsOwn) {
    const std::uint16_t raised[] = {5,  6,  7,  11, 14, 24, 27, 51, 53, 54, 55,
                                    57, 61, 64, 67, 68, 70, 71, 72, 74, 75, 76};
    std::set<std::string_view> seen;
    for (const std::uint16_t errorNumber : raised) {
        const std::string_view text = errorExplanation(ErrorNumber{errorNumber});
        EXPECT_NE(text, errorExplanation(ErrorNumber{1})) << errorNumber;
        // The set compares characters, not addresses, so two numbers with equal wording collide
        // even when their strings are stored separately.
        EXPECT_TRUE(seen.insert(text).second) << errorNumber << " shares \"" << text << '"';
    }
    EXPECT_EQ(errorExplanation(ErrorNumber{76}), "path not found");
    EXPECT_EQ(errorExplanation(ErrorNumber{61}), "disk full");
}

}  // namespace
}  // namespace core
