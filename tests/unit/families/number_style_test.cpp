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
        // Differences of a search's Singles: their shortest double texts are no exact value.
        {1899.29999542236328125, "1899.3", "1899.29999542236328125"},
        {1798.0000152587890625, "1798", "1798.0000152587890625"},
        {1000.29998779296875, "1000.3", "1000.29998779296875"},
        {-1100.39996337890625, "-1100.3999", "-1100.39996337890625"},
        // The ends of the double: the smallest Single, a large power of two, the largest below 1.
        {0x1p-149, "1e-45",
         "0.00000000000000000000000000000000000000000000140129846432481707092372958328991613128026"
         "194187651577175706828388979108268586060148663818836212158203125"},
        {0x1p100, "1.2676506e+30", "1267650600228229401496703205376"},
        {-0x1.fffffffffffffp-1, "-1", "-0.99999999999999988897769753748434595763683319091796875"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(derivedText(c.value, Digits::shortest), c.shortest) << c.value;
        EXPECT_EQ(derivedText(c.value, Digits::file), c.file) << c.value;
    }
    // 2^-1074, the smallest double: 1074 places, the last a 5, as every power of a half ends.
    const std::string smallest = derivedText(0x1p-1074, Digits::file);
    EXPECT_EQ(smallest.size(), 2u + 1074u);
    EXPECT_EQ(smallest.substr(0, 2 + 323), "0." + std::string(323, '0'));
    EXPECT_EQ(smallest.back(), '5');
}

}  // namespace
}  // namespace families
