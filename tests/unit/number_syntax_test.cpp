#include "textio/number_syntax.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace textio {
namespace {

constexpr Site testSite = Site::rfLowerStore;

std::uint32_t bitsOf(Single value) { return std::bit_cast<std::uint32_t>(value); }

// What the dialogue makes of a typed line: the first number item, stored as a Single.
Single enteredNumber(std::string_view line, Site site = testSite) {
    return roundEnteredNumber(takeNumberItem(line), site);
}

void expectOverflow(std::string_view line, Site site = testSite) {
    try {
        const Single stored = enteredNumber(line, site);
        ADD_FAILURE() << "\"" << line << "\" was stored as " << stored;
    } catch (const FatalError& error) {
        EXPECT_EQ(error.errorNumber, 6) << line;
        EXPECT_EQ(error.site, site) << line;
    }
}

// The nearest extended value to the exact decimal, from the C library's correctly rounded
// conversion: an independent reference for the exactly computed powers.
Extended nearestExtended(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

struct EnteredCase {
    const char* line;
    Single expected;
};

// Compared bit for bit, so that the sign of a zero counts.
const EnteredCase enteredCases[] = {
    {"", 0.0f},
    {"  12.5", 12.5f},
    {"1e3", 1000.0f},
    {"1.5D2", 150.0f},
    {"-.25", -0.25f},
    {"+7", 7.0f},
    {"5.", 5.0f},
    {"12abc", 12.0f},
    {"100MHz", 100.0f},
    {"3dB", 0.0f},
    {"12 34", 12.0f},
    {"1,5", 1.0f},
    {"- 5", 0.0f},
    {"abc", 0.0f},
    {"5E", 0.0f},
    {"5E+", 0.0f},
    {"1E307", 0.0f},
    {"1E-50", 0.0f},
    {"123456789012345678", 123456789012345678.0f},
    {"1234567890123456789", 0.0f},
    {"0.0000000000000000001", 0.0f},
    {"-0", -0.0f},
    {"&H1F", 31.0f},
    {"&hff", 255.0f},
    {"&HFFFF", -1.0f},
    {"&H8000", -32768.0f},
    {"&H10000", 0.0f},
    {"&O17", 15.0f},
    {"&Q17", 15.0f},
    {"&17", 15.0f},
    {"&18", 1.0f},
    {"&B101", 5.0f},
    {"&HG", 0.0f},
    {"-&H10", 0.0f},
};

TEST(EnteredNumber, TypedLinesGiveTheirSingle) {
    for (const EnteredCase& c : enteredCases) {
        EXPECT_EQ(bitsOf(enteredNumber(c.line)), bitsOf(c.expected)) << "line \"" << c.line << '"';
    }
}

TEST(EnteredNumber, NumbersBeyondTheSingleRangeEndTheRunAtTheirSite) {
    expectOverflow("1E39");
    expectOverflow("1E306");
    expectOverflow("-1E306");
    expectOverflow("  1E39 tail", Site::frequencyStepStore);
}

TEST(EnteredNumber, SignOfZeroFollowsTheTextWhenValid) {
    for (const char* line : {"-0", "-0.000", "-.0", "-0E5", "-1E-50"}) {
        EXPECT_EQ(bitsOf(enteredNumber(line)), bitsOf(-0.0f)) << line;
    }
    // Invalid text is positive zero whatever sign it starts with.
    for (const char* line : {"0", "-", "-E5", "-0E307", "-0000000000000000000", "-1.5E"}) {
        EXPECT_EQ(bitsOf(enteredNumber(line)), bitsOf(0.0f)) << line;
    }
}

// 2^24 + 1 and 2^24 + 3 lie exactly halfway between neighbouring Singles.
TEST(EnteredNumber, HalfwayValuesRoundToEven) {
    const EnteredCase cases[] = {
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        {"-16777217", -16777216.0f},
        {"-16777219", -16777220.0f},
        // A fraction the extended value keeps lifts it off the halfway point.
        {"16777217.0000000001", 16777218.0f},
        {"16777216.9999999999", 16777216.0f},
    };
    for (const EnteredCase& c : cases) {
        EXPECT_EQ(bitsOf(enteredNumber(c.line)), bitsOf(c.expected)) << c.line;
    }
}

// The halfway point to the next binade, 2^128 - 2^103 = 3.40282356779733661637...E38, is the
// first magnitude that does not fit; the texts sit about twenty extended ulps either side of it.
TEST(EnteredNumber, LargestValuesThatFitAndTheFirstThatDoNot) {
    EXPECT_EQ(enteredNumber("340282356779733661E21"), FLT_MAX);
    EXPECT_EQ(enteredNumber("-340282356779733661E21"), -FLT_MAX);
    expectOverflow("340282356779733662E21");
    expectOverflow("-340282356779733662E21");
    expectOverflow("340282357E30");

    const Extended halfway = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
    EXPECT_EQ(roundEnteredNumber(std::nextafter(halfway, 0.0L), testSite), FLT_MAX);
    EXPECT_THROW(roundEnteredNumber(halfway, testSite), FatalError);
    EXPECT_THROW(roundEnteredNumber(-halfway, testSite), FatalError);
}

TEST(EnteredNumber, TinyValuesBecomeSubnormalOrZeroWithoutError) {
    EXPECT_EQ(enteredNumber("1E-40"), 1E-40f);
    EXPECT_TRUE(std::fpclassify(enteredNumber("1E-40")) == FP_SUBNORMAL);
    EXPECT_EQ(enteredNumber("1E-45"), std::numeric_limits<Single>::denorm_min());
    EXPECT_EQ(bitsOf(enteredNumber("7E-46")), bitsOf(0.0f));
}

struct ParseCase {
    const char* text;
    bool valid;
    Extended value;
};

void expectParses(const ParseCase& c) {
    const ParsedNumber parsed = parseNumberText(c.text);
    EXPECT_EQ(parsed.valid, c.valid) << "text \"" << c.text << '"';
    EXPECT_EQ(parsed.value, c.value) << "text \"" << c.text << '"';
    EXPECT_EQ(std::signbit(parsed.value), std::signbit(c.value)) << "text \"" << c.text << '"';
}

TEST(ParseNumberText, DecimalFormShape) {
    const ParseCase cases[] = {
        // Every digit counts towards the 18, leading and trailing zeros too.
        {"000000000000000001", true, 1.0L},
        {"0000000000000000001", false, 0.0L},
        {"1.00000000000000000", true, 1.0L},
        {"1.000000000000000000", false, 0.0L},
        {".123456789012345678", true, 0.123456789012345678L},
        {"999999999999999999", true, 999999999999999999.0L},
        {"-999999999999999999", true, -999999999999999999.0L},
        {"9999999999999999999", false, 0.0L},
        // Where the point and the exponent may stand.
        {"1.E3", true, 1000.0L},
        {".5", true, 0.5L},
        {"1d-2", true, 0.01L},
        {"1E+3", true, 1000.0L},
        {"5e3.2", true, 5000.0L},
        {"1E3E4", true, 1000.0L},
        {"1 E5", true, 1.0L},
        {"7-3", true, 7.0L},
        {"", false, 0.0L},
        {".", false, 0.0L},
        {"+", false, 0.0L},
        {"-.", false, 0.0L},
        {"E5", false, 0.0L},
        {".E5", false, 0.0L},
        {"2Ex", false, 0.0L},
        {"2E-", false, 0.0L},
        {"2E+-3", false, 0.0L},
        {"1.5e", false, 0.0L},
        {"+-1", false, 0.0L},
        // No blanks are skipped here; that is the item's business.
        {" 1", false, 0.0L},
    };
    for (const ParseCase& c : cases) expectParses(c);
}

// The check is on the adjusted exponent A (exponent minus fraction digits), not on the written
// exponent; it applies only when an exponent is written.
TEST(ParseNumberText, AdjustedExponentLimits) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"1E306", true},
        {"1E307", false},
        {"1E-306", true},
        {"1E-307", false},
        {"0.1E307", true},
        {"1.5E-306", false},
        {"0.0000000000000001E-290", true},
        {"0.00000000000000001E-290", false},
        {"100E305", true},
        {"0E307", false},
        {"0E-307", false},
        {"0.00000000000000000", true},
        {"1E0000000000000000000000000000000000000306", true},
        {"1E0000000000000000000000000000000000000307", false},
        {"1E-0000000000000000000300", true},
        {"1E99999999999999999999999999999999999999999999", false},
        {"1E-99999999999999999999999999999999999999999999", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumberText(c.text).valid, c.valid) << c.text;
    EXPECT_EQ(parseNumberText("1E0000000000000000000005").value, 1e5L);
}

// Up to |A| = 18 the power of ten is exact, so the value is the exact result rounded once: the
// nearest extended value, as the C library's conversion gives it.
TEST(ParseNumberText, ExactPowersGiveTheNearestExtendedValue) {
    const struct {
        const char* text;
        int fractionDigits;
    } mantissas[] = {{"1", 0},
                     {"3", 0},
                     {"7", 0},
                     {"123456789012345678", 0},
                     {"999999999999999999", 0},
                     {"-314159265358979323", 0},
                     {"0.1", 1},
                     {"2.5", 1},
                     {"-1.23456789012345678", 17}};
    for (const auto& mantissa : mantissas) {
        for (int adjusted = -18; adjusted <= 18; ++adjusted) {
            const std::string exponent = std::to_string(adjusted + mantissa.fractionDigits);
            const std::string text = std::string(mantissa.text) + "E" + exponent;
            const ParsedNumber parsed = parseNumberText(text);
            EXPECT_TRUE(parsed.valid) << text;
            EXPECT_EQ(parsed.value, nearestExtended(text)) << text;
        }
    }
    EXPECT_EQ(parseNumberText("0.1").value, 0.1L);
    EXPECT_EQ(parseNumberText("16777217.0000000001").value, 16777217.0000000001L);
}

// Beyond |A| = 18 the power comes from its base-2 logarithm and is not always the nearest: 10^20
// and 10^21 are exact extended values, yet the logarithm gives a neighbour a few ulps away. Over
// the whole range it stays within 2^-53 of the true power.
TEST(ParseNumberText, LargePowersComeFromTheLogarithm) {
    for (const char* text : {"1E20", "1E-20", "1E21", "1E-21"}) {
        const ParsedNumber parsed = parseNumberText(text);
        EXPECT_TRUE(parsed.valid) << text;
        EXPECT_NE(parsed.value, nearestExtended(text)) << text;
    }
    const Extended tolerance = std::ldexp(1.0L, -53);
    for (int k = 19; k <= maxDecimalExponent; ++k) {
        for (const std::string sign : {"", "-"}) {
            const std::string text = "7E" + sign + std::to_string(k);
            const Extended nearest = nearestExtended(text);
            const Extended value = parseNumberText(text).value;
            EXPECT_LE(std::fabs(value - nearest) / nearest, tolerance) << text;
        }
    }
}

TEST(ParseNumberText, RadixForm) {
    const ParseCase cases[] = {
        {"&HFFFF", true, -1.0L},
        {"&hFfFf", true, -1.0L},
        {"&H8000", true, -32768.0L},
        {"&H7FFF", true, 32767.0L},
        {"&H0000000000007FFF", true, 32767.0L},
        {"&H10000", false, 0.0L},
        {"&HFFFFF", false, 0.0L},
        {"&H1E3", true, 483.0L},  // E is a hex digit, not an exponent
        {"&H1FZ", true, 31.0L},
        {"&B1111111111111111", true, -1.0L},
        {"&B01111111111111111", true, -1.0L},
        {"&B10000000000000000", false, 0.0L},
        {"&B11111111111111111", false, 0.0L},
        {"&B102", true, 2.0L},
        {"&O177777", true, -1.0L},
        {"&o200000", false, 0.0L},
        {"&q77", true, 63.0L},
        {"&177777", true, -1.0L},
        {"&O78", true, 7.0L},
        {"&0", true, 0.0L},
        {"&", false, 0.0L},
        {"&H", false, 0.0L},
        {"&B", false, 0.0L},
        {"&8", false, 0.0L},
        {"&-1", false, 0.0L},
        {"& H10", false, 0.0L},
        {"+&H10", false, 0.0L},
    };
    for (const ParseCase& c : cases) expectParses(c);
}

TEST(TakeNumberItem, SkipsBlanksOnlyAndIgnoresTheRest) {
    EXPECT_EQ(takeNumberItem("   -2.5E1xyz"), -25.0L);
    EXPECT_EQ(takeNumberItem("   &H10 7"), 16.0L);
    EXPECT_EQ(takeNumberItem("     "), 0.0L);
    EXPECT_EQ(takeNumberItem("& H10"), 0.0L);
}

struct TextCase {
    const char* line;
    const char* item;
};

TEST(TakeTextItem, TypedLinesGiveTheirItem) {
    const TextCase cases[] = {
        {"results.txt", "results.txt"},
        {"  out.dat  ", "out.dat  "},
        {"a,b", "a"},
        {"\"a,b\"", "a,b"},
        {"\" x \" tail", " x "},
        {"\"abc", "abc"},
        {"", ""},
        {",x", ""},
        {"ab\"c", "ab\"c"},
        // Further around the same rules.
        {"     ", ""},
        {"  \"\"", ""},
        {"  \"a\"b,c", "a"},
        {"x y ,z", "x y "},
        {" , ", ""},
        {"\"a,b", "a,b"},
        {"a\"b,c\"", "a\"b"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(takeTextItem(c.line), c.item) << "line \"" << c.line << '"';
    }
}

}  // namespace
}  // namespace textio
