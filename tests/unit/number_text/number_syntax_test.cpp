#include "number_text/number_syntax.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "unit/core/extended_testing.h"

namespace number_text {

using core::ErrorNumber;
using core::Extended;
using core::FatalError;
using core::Single;
using core::Site;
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
        EXPECT_EQ(errorNumberValue(error.errorNumber), 6) << line;
        EXPECT_EQ(error.site, site) << line;
    }
}

using testing_support::isNearestTo;
using testing_support::isWithinRelative;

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

    const Extended halfway = Extended::fromParts(false, (1u << 25) - 1, 103);
    const Extended belowHalfway = Extended::fromParts(false, halfway.significand() - 1, 64);
    EXPECT_EQ(roundEnteredNumber(belowHalfway, testSite), FLT_MAX);
    EXPECT_THROW(roundEnteredNumber(halfway, testSite), FatalError);
    EXPECT_THROW(roundEnteredNumber(-halfway, testSite), FatalError);
}

TEST(EnteredNumber, TinyValuesBecomeSubnormalOrZeroWithoutError) {
    EXPECT_EQ(enteredNumber("1E-40"), 1E-40f);
    EXPECT_TRUE(std::fpclassify(enteredNumber("1E-40")) == FP_SUBNORMAL);
    EXPECT_EQ(enteredNumber("1E-45"), std::numeric_limits<Single>::denorm_min());
    EXPECT_EQ(bitsOf(enteredNumber("7E-46")), bitsOf(0.0f));
}

// The values are exact doubles; the comparison is bit for bit, the sign of a zero included.
struct ParseCase {
    const char* text;
    bool valid;
    double value;
};

void expectParses(const ParseCase& c) {
    const ParsedNumber parsed = parseNumberText(c.text);
    EXPECT_EQ(parsed.valid, c.valid) << "text \"" << c.text << '"';
    EXPECT_EQ(parsed.value, Extended::fromDouble(c.value)) << "text \"" << c.text << '"';
}

// A valid text whose value is the nearest 64-bit value to ±m × 10^a, the sign as written.
void expectNearest(const char* text, std::uint64_t m, int a) {
    const ParsedNumber parsed = parseNumberText(text);
    EXPECT_TRUE(parsed.valid) << text;
    EXPECT_EQ(parsed.value.negative(), text[0] == '-') << text;
    EXPECT_TRUE(isNearestTo(parsed.value.magnitude(), m, a))
        << text << ": " << testing::PrintToString(parsed.value);
}

TEST(ParseNumberText, DecimalFormShape) {
    const ParseCase cases[] = {
        // Every digit counts towards the 18, leading and trailing zeros too.
        {"000000000000000001", true, 1},
        {"0000000000000000001", false, 0},
        {"1.00000000000000000", true, 1},
        {"1.000000000000000000", false, 0},
        {"9999999999999999999", false, 0},
        // Where the point and the exponent may stand.
        {"1.E3", true, 1000},
        {".5", true, 0.5},
        {"1E+3", true, 1000},
        {"5e3.2", true, 5000},
        {"1E3E4", true, 1000},
        {"1 E5", true, 1},
        {"7-3", true, 7},
        {"", false, 0},
        {".", false, 0},
        {"+", false, 0},
        {"-.", false, 0},
        {"E5", false, 0},
        {".E5", false, 0},
        {"2Ex", false, 0},
        {"2E-", false, 0},
        {"2E+-3", false, 0},
        {"1.5e", false, 0},
        {"+-1", false, 0},
        // No blanks are skipped here; that is the item's business.
        {" 1", false, 0},
    };
    for (const ParseCase& c : cases) expectParses(c);
    expectNearest(".123456789012345678", 123456789012345678, -18);
    expectNearest("999999999999999999", 999999999999999999, 0);
    expectNearest("-999999999999999999", 999999999999999999, 0);
    expectNearest("1d-2", 1, -2);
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
    EXPECT_EQ(parseNumberText("1E0000000000000000000005").value, Extended::fromInteger(100000));
}

// Up to |A| = 18 the power of ten is exact, so the value is the exact result rounded once: the
// nearest 64-bit value, checked against the exact decimal with big integers.
TEST(ParseNumberText, ExactPowersGiveTheNearestExtendedValue) {
    const struct {
        const char* text;
        std::uint64_t digits;
        int fractionDigits;
    } mantissas[] = {{"1", 1, 0},
                     {"3", 3, 0},
                     {"7", 7, 0},
                     {"123456789012345678", 123456789012345678, 0},
                     {"999999999999999999", 999999999999999999, 0},
                     {"-314159265358979323", 314159265358979323, 0},
                     {"0.1", 1, 1},
                     {"2.5", 25, 1},
                     {"-1.23456789012345678", 123456789012345678, 17}};
    for (const auto& mantissa : mantissas) {
        for (int adjusted = -18; adjusted <= 18; ++adjusted) {
            const std::string exponent = std::to_string(adjusted + mantissa.fractionDigits);
            const std::string text = std::string(mantissa.text) + "E" + exponent;
            expectNearest(text.c_str(), mantissa.digits, adjusted);
        }
    }
    expectNearest("0.1", 1, -1);
    expectNearest("16777217.0000000001", 167772170000000001, -10);
}

// Beyond |A| = 18 the power comes from its base-2 logarithm and is not always the nearest: 10^20
// and 10^21 are exact extended values, yet the logarithm gives a neighbour a few ulps away. Over
// the whole range it stays within 2^-53 of the true power.
TEST(ParseNumberText, LargePowersComeFromTheLogarithm) {
    const struct {
        const char* text;
        int a;
    } neighbours[] = {{"1E20", 20}, {"1E-20", -20}, {"1E21", 21}, {"1E-21", -21}};
    for (const auto& c : neighbours) {
        const ParsedNumber parsed = parseNumberText(c.text);
        EXPECT_TRUE(parsed.valid) << c.text;
        EXPECT_FALSE(isNearestTo(parsed.value, 1, c.a)) << c.text;
    }
    // Singles that the last bits of the power decide: with 10^37 as its steps give it, these
    // quotients round to the Single above a midpoint; with a power three units in the last place
    // larger, as a 2^(f/2) one unit off would give, to the Single below.
    EXPECT_EQ(bitsOf(enteredNumber("135525651223664519E-37")), bitsOf(0x1.00003p-66f));
    EXPECT_EQ(bitsOf(enteredNumber("271051528629527783E-37")), bitsOf(0x1.00003ep-65f));
    for (int k = 19; k <= maxDecimalExponent; ++k) {
        for (const int a : {k, -k}) {
            const std::string text = "7E" + std::to_string(a);
            EXPECT_TRUE(isWithinRelative(parseNumberText(text).value, 7, a, 53)) << text;
        }
    }
}

TEST(ParseNumberText, RadixForm) {
    const ParseCase cases[] = {
        {"&HFFFF", true, -1},
        {"&hFfFf", true, -1},
        {"&H8000", true, -32768},
        {"&H7FFF", true, 32767},
        {"&H0000000000007FFF", true, 32767},
        {"&H10000", false, 0},
        {"&HFFFFF", false, 0},
        {"&H1E3", true, 483},  // E is a hex digit, not an exponent
        {"&H1FZ", true, 31},
        {"&B1111111111111111", true, -1},
        {"&B01111111111111111", true, -1},
        {"&B10000000000000000", false, 0},
        {"&B11111111111111111", false, 0},
        {"&B102", true, 2},
        {"&O177777", true, -1},
        {"&o200000", false, 0},
        {"&q77", true, 63},
        {"&177777", true, -1},
        {"&O78", true, 7},
        {"&0", true, 0},
        {"&", false, 0},
        {"&H", false, 0},
        {"&B", false, 0},
        {"&8", false, 0},
        {"&-1", false, 0},
        {"& H10", false, 0},
        {"+&H10", false, 0},
    };
    for (const ParseCase& c : cases) expectParses(c);
}

TEST(TakeNumberItem, SkipsBlanksOnlyAndIgnoresTheRest) {
    EXPECT_EQ(takeNumberItem("   -2.5E1xyz"), Extended::fromDouble(-25));
    EXPECT_EQ(takeNumberItem("   &H10 7"), Extended::fromInteger(16));
    EXPECT_EQ(takeNumberItem("     "), Extended::zero(false));
    EXPECT_EQ(takeNumberItem("& H10"), Extended::zero(false));
}

struct TextCase {
    const char* line;
    const char* item;
};

// The decimal of a typed number keeps its digits as typed; its value is the value typing gives,
// bit for bit, over every form of the tables above.
TEST(TakeDecimalItem, IsTheDecimalAsTypedAndHasTheTypedValue) {
    const struct {
        const char* line;
        TypedDecimal decimal;
    } cases[] = {
        {"  12.50", {false, 1250, -2}},
        {"1.5D2", {false, 15, 1}},
        {"-.25", {true, 25, -2}},
        {"100MHz", {false, 100, 0}},
        {"0.1E307", {false, 1, 306}},
        {"-1E-306", {true, 1, -306}},
        {"999999999999999999E-20", {false, 999999999999999999, -20}},
        {"&H1F", {false, 31, 0}},
        {"&HFFFF", {true, 1, 0}},
        {"-0", {true, 0, 0}},
        {"abc", {false, 0, 0}},
        {"1E307", {false, 0, 0}},
        {"1234567890123456789", {false, 0, 0}},
    };
    for (const auto& c : cases) {
        const TypedDecimal decimal = takeDecimalItem(c.line);
        EXPECT_EQ(decimal.negative, c.decimal.negative) << c.line;
        EXPECT_EQ(decimal.digits, c.decimal.digits) << c.line;
        EXPECT_EQ(decimal.exponent, c.decimal.exponent) << c.line;
        EXPECT_EQ(decimalValue(decimal), takeNumberItem(c.line)) << c.line;
    }
    for (const EnteredCase& c : enteredCases) {
        EXPECT_EQ(decimalValue(takeDecimalItem(c.line)), takeNumberItem(c.line)) << c.line;
    }
}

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
}  // namespace number_text
