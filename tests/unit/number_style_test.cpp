// The numbers as spurchart shows them: the shortest text of each Single the file writes, the
// file's own texts on request, and the texts of derived values such as differences.
#include "families/number_style.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace families {
namespace {

double valueOf(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(NumberStyle, ShowsEachSingleOfTheFileByItsShortestTextOrByTheFileText) {
    const struct {
        const char* fileText;
        const char* shortest;
    } cases[] = {
        {".6000000238418579", "0.6"},
        {"434.59912109375", "434.59912"},
        {"10.10000038146973", "10.1"},
        {"1024.000122070312", "1024.0001"},
        {"999.9999389648438", "999.99994"},
        {"-.5", "-0.5"},
        {"0", "0"},
        {"-0", "0"},
        {"100", "100"},
        {"123456792", "123456792"},
        {"1.000000027256422E+016", "1e+16"},
        {"9.999999403953552E-002", "0.099999994"},
        {"1.401298464324817E-045", "1e-45"},
        {"-3.402823466385289E+038", "-3.4028235e+38"},
    };
    for (const auto& c : cases) {
        const double value = valueOf(c.fileText);
        EXPECT_EQ(shownText(value, c.fileText, Digits::shortest), c.shortest) << c.fileText;
        EXPECT_EQ(shownText(value, c.fileText, Digits::file), c.fileText) << c.fileText;
    }
}

TEST(NumberStyle, TheShortestTextOfEverySingleReadsBackAsThatSingle) {
    // A strided walk over the bit patterns of the finite positive Singles, subnormals included.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 4099) {
        const float single = std::bit_cast<float>(bits);
        const std::string text = shortestSingleText(single);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), single) << text;
        ASSERT_EQ(shortestSingleText(-single), "-" + text);
    }
}

TEST(NumberStyle, ShowsADerivedValueByItsSinglesShortestTextOrByEveryDigitOfTheDouble) {
    const struct {
        double value;
        const char* shortest;
        const char* file;
    } cases[] = {
        {1100.0999755859375 - 1000.0999755859375, "100", "100"},
        {1000.20001220703125 - 1000.0, "0.2000122", "0.20001220703125"},
        {-0.0, "0", "0"},
        {4, "4", "4"},
        {-1.5, "-1.5", "-1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(derivedText(c.value, Digits::shortest), c.shortest) << c.value;
        EXPECT_EQ(derivedText(c.value, Digits::file), c.file) << c.value;
    }
}

}  // namespace
}  // namespace families
