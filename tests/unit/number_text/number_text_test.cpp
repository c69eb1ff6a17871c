#include "number_text/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace number_text {
namespace {

using core::Single;

Single singleFromBits(std::uint32_t bits) { return std::bit_cast<Single>(bits); }
std::uint32_t bitsOf(Single value) { return std::bit_cast<std::uint32_t>(value); }

std::string textOf(Single value) {
    const auto text = formatNumber(value);
    return text ? std::string(text->view()) : std::string("<no text>");
}

// ---------------------------------------------------------------------------------------------
// The reference: the exact decimal expansion of a Single worked out in base 10^9 limbs, rounded
// to 16 digits by hand on its digit string, then laid out by the text rules. It shares nothing
// with the formatter, which works in binary. Fixed buffers keep the million-value sweeps quick
// under the sanitizers.

constexpr std::uint32_t limbBase = 1'000'000'000;

// A natural number in base 10^9, least significant limb first. Sixteen limbs hold the expansion
// of every Single: at most 2^24 · 5^172 < 10^129.
struct Natural {
    std::array<std::uint32_t, 16> limbs{};
    std::size_t count = 1;

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product % limbBase);
            carry = product / limbBase;
        }
        for (; carry != 0; carry /= limbBase) {
            limbs.at(count++) = static_cast<std::uint32_t>(carry % limbBase);
        }
    }
};

// Characters added one by one into a fixed buffer.
struct ShortText {
    std::array<char, 160> chars{};
    std::size_t size = 0;

    void add(char c) { chars.at(size++) = c; }
    std::string_view view() const { return {chars.data(), size}; }
};

// A positive magnitude as 0.d1 d2 … × 10^pointPlace, with no zero at either end of the digits.
struct DecimalExpansion {
    ShortText digits;
    int pointPlace = 0;
};

void addNineDigits(ShortText& text, std::uint32_t limb) {
    for (std::uint32_t unit = limbBase / 10; unit != 0; unit /= 10) {
        text.add(static_cast<char>('0' + limb / unit % 10));
    }
}

// m · 2^e is a whole number when e ≥ 0, and m · 5^-e / 10^-e when e < 0.
DecimalExpansion exactExpansion(Single magnitude) {
    int binaryExponent = 0;
    const Single fraction = std::frexp(magnitude, &binaryExponent);
    Natural number;
    number.limbs[0] = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    int exponent = binaryExponent - 24;
    const int fractionDigits = std::max(-exponent, 0);
    // Factors below 2^30 keep limb · factor + carry within 64 bits.
    while (exponent > 0) {
        const int step = std::min(exponent, 29);
        number.multiplyBy(std::uint32_t{1} << step);
        exponent -= step;
    }
    while (exponent < 0) {
        const int step = std::min(-exponent, 12);
        std::uint32_t powerOfFive = 1;
        for (int i = 0; i < step; ++i) powerOfFive *= 5;
        number.multiplyBy(powerOfFive);
        exponent += step;
    }
    DecimalExpansion x;
    const std::string top = std::to_string(number.limbs[number.count - 1]);
    for (const char c : top) x.digits.add(c);
    for (std::size_t i = number.count - 1; i-- > 0;) addNineDigits(x.digits, number.limbs[i]);
    x.pointPlace = static_cast<int>(x.digits.size) - fractionDigits;
    while (x.digits.chars[x.digits.size - 1] == '0') --x.digits.size;
    return x;
}

// Cuts the digits to 16 by rounding, an exact half to the even digit, and pads them to 16 with
// zeros. Tells whether the rest was an exact half.
bool roundToSixteenDigitsByHand(DecimalExpansion& x) {
    auto& d = x.digits.chars;
    const std::size_t count = x.digits.size;
    bool exactHalf = false;
    if (count > 16) {
        exactHalf = d[16] == '5' && count == 17;
        const bool odd = (d[15] - '0') % 2 == 1;
        if (d[16] > '5' || (d[16] == '5' && (!exactHalf || odd))) {
            std::size_t i = 16;
            while (i > 0 && d[i - 1] == '9') d[--i] = '0';
            if (i > 0) {
                ++d[i - 1];
            } else {
                d[0] = '1';
                ++x.pointPlace;
            }
        }
    }
    for (std::size_t i = count; i < 16; ++i) d[i] = '0';
    x.digits.size = 16;
    return exactHalf;
}

struct ReferenceText {
    ShortText text;
    bool exactHalf = false;  // the 16-digit rounding met an exact half
};

ReferenceText referenceText(Single value) {
    ReferenceText result;
    ShortText& text = result.text;
    text.add(value < 0 ? '-' : ' ');
    if (value == 0) {
        text.add('0');
        text.add(' ');
        return result;
    }
    DecimalExpansion x = exactExpansion(std::fabs(value));
    const auto& d = x.digits.chars;
    const auto digitCount = static_cast<int>(x.digits.size);
    if (digitCount <= x.pointPlace && x.pointPlace <= 16) {
        for (int i = 0; i < x.pointPlace; ++i) {
            text.add(i < digitCount ? d[static_cast<std::size_t>(i)] : '0');
        }
        text.add(' ');
        return result;
    }
    result.exactHalf = roundToSixteenDigitsByHand(x);
    const int exponent = x.pointPlace - 1;  // the value is about d1.d2…d16 × 10^exponent
    const bool exponentForm = exponent >= 16 || exponent <= -2;
    const std::size_t beforePoint = exponentForm ? 1 : static_cast<std::size_t>(exponent + 1);
    std::size_t end = 16;
    while (end > beforePoint && d[end - 1] == '0') --end;
    for (std::size_t i = 0; i < beforePoint; ++i) text.add(d[i]);
    if (end > beforePoint) text.add('.');
    for (std::size_t i = beforePoint; i < end; ++i) text.add(d[i]);
    if (exponentForm) {
        const int magnitude = std::abs(exponent);
        text.add('E');
        text.add(exponent < 0 ? '-' : '+');
        for (const int unit : {100, 10, 1}) {
            text.add(static_cast<char>('0' + magnitude / unit % 10));
        }
    }
    text.add(' ');
    return result;
}

// Compares the formatter with the reference for `value` and for its negation, whose text differs
// only in the first character (zero keeps its blank). Reports the first few mismatches of a run
// and counts them all.
class ReferenceComparison {
public:
    void check(Single value) {
        ReferenceText expected = referenceText(value);
        exactHalves_ += expected.exactHalf ? 1 : 0;
        report(value, expected.text.view());
        if (value != 0) expected.text.chars[0] = '-';
        report(-value, expected.text.view());
    }

    int mismatches() const { return mismatches_; }
    int exactHalves() const { return exactHalves_; }

private:
    void report(Single value, std::string_view expected) {
        const auto actual = formatNumber(value);
        if (actual && actual->view() == expected) return;
        if (++mismatches_ <= 10) {
            ADD_FAILURE() << "bits 0x" << std::hex << bitsOf(value) << ": \"" << textOf(value)
                          << "\", expected \"" << expected << '"';
        }
    }

    int mismatches_ = 0;
    int exactHalves_ = 0;
};

// ---------------------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    Single value;
    double stored;  // the Single's exact value, written out to check the input was built right
    const char* text;
};

TEST(FormatNumber, TextOfEachEdgeCase) {
    const Single largestBelowTenToThe16 = std::nextafter(1e16f, 0.0f);
    const Single largestBelowTenth = std::nextafter(0.1f, 0.0f);
    const TextCase cases[] = {
        {"0", 0.0f, 0.0, " 0 "},
        {"negative zero", -0.0f, -0.0, " 0 "},
        {"1", 1.0f, 1.0, " 1 "},
        {"-3", -3.0f, -3.0, "-3 "},
        {"0.5", 0.5f, 0.5, " .5 "},
        {"-0.5", -0.5f, -0.5, "-.5 "},
        {"2.5", 2.5f, 2.5, " 2.5 "},
        {"10.1", 10.1f, 10.1000003814697265625, " 10.10000038146973 "},
        {"169.7", 169.7f, 169.6999969482421875, " 169.6999969482422 "},
        {"8388607.5", 8388607.5f, 8388607.5, " 8388607.5 "},
        {"1234567", 1234567.0f, 1234567.0, " 1234567 "},
        {"12345678", 12345678.0f, 12345678.0, " 12345678 "},
        {"123456789", 123456789.0f, 123456792.0, " 123456792 "},
        {"1E+15", 1e15f, 999999986991104.0, " 999999986991104 "},
        {"largest below 10^16", largestBelowTenToThe16, 9999999198822400.0, " 9999999198822400 "},
        {"1E+16", 1e16f, 10000000272564224.0, " 1.000000027256422E+016 "},
        {"1E+20", 1e20f, 100000002004087734272.0, " 1.000000020040877E+020 "},
        {"-1E+20", -1e20f, -100000002004087734272.0, "-1.000000020040877E+020 "},
        {"largest finite", FLT_MAX, 340282346638528859811704183484516925440.0,
         " 3.402823466385289E+038 "},
        {"0.1", 0.1f, 0.100000001490116119384765625, " .1000000014901161 "},
        {"largest below 0.1", largestBelowTenth, 0.0999999940395355224609375,
         " 9.999999403953552E-002 "},
        {"-0.001", -0.001f, -0.001000000047497451305389404296875, "-1.000000047497451E-003 "},
        {"2^-10", 0.0009765625f, 0.0009765625, " 9.765625E-004 "},
        {"1E-20", 1e-20f, 9.9999996826552254e-21, " 9.999999682655225E-021 "},
        {"smallest subnormal", singleFromBits(1), 1.4012984643248171e-45,
         " 1.401298464324817E-045 "},
        {"1024.0001220703125 exact half", 1024.0001220703125f, 1024.0001220703125,
         " 1024.000122070312 "},
        {"1500.0001220703125 exact half", 1500.0001220703125f, 1500.0001220703125,
         " 1500.000122070312 "},
        {"999.99993896484375 exact half", 999.99993896484375f, 999.99993896484375,
         " 999.9999389648438 "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(static_cast<double>(c.value), c.stored) << c.name;
        EXPECT_EQ(std::signbit(c.value), std::signbit(c.stored)) << c.name;
        EXPECT_EQ(textOf(c.value), c.text) << c.name;
    }
}

TEST(FormatNumber, NoTextForNanOrInfinity) {
    const std::uint32_t patterns[] = {
        0x7F80'0000,  // +infinity
        0xFF80'0000,  // -infinity
        0x7FC0'0000,  // quiet NaN
        0xFFC0'0000,  // negative quiet NaN
        0x7F80'0001,  // signalling NaN
        0x7FFF'FFFF,  // NaN with every payload bit
    };
    for (const std::uint32_t bits : patterns) {
        EXPECT_FALSE(formatNumber(singleFromBits(bits)).has_value()) << std::hex << bits;
    }
}

enum class Form { whole, point, pointFirst, upperExponent, lowerExponent };

Form formOf(const std::string& text) {
    if (text.find("E+") != std::string::npos) return Form::upperExponent;
    if (text.find("E-") != std::string::npos) return Form::lowerExponent;
    if (text[1] == '.') return Form::pointFirst;
    if (text.find('.') != std::string::npos) return Form::point;
    return Form::whole;
}

// Every Single below a switch shows in one form and every Single from it up in the other.
TEST(FormatNumber, FormsSwitchExactlyAtTenToThe16AndAtOneTenth) {
    struct Switch {
        const char* name;
        Single firstAbove;
        Form below;
        Form fromSwitchUp;
    };
    const Switch switches[] = {
        {"10^16", 1e16f, Form::whole, Form::upperExponent},
        {"0.1", 0.1f, Form::lowerExponent, Form::pointFirst},
    };
    constexpr std::uint32_t reach = 2000;
    for (const Switch& s : switches) {
        const std::uint32_t first = bitsOf(s.firstAbove);
        for (std::uint32_t bits = first - reach; bits < first + reach; ++bits) {
            const Form expected = bits < first ? s.below : s.fromSwitchUp;
            EXPECT_EQ(formOf(textOf(singleFromBits(bits))), expected)
                << s.name << ", bits 0x" << std::hex << bits;
        }
    }
}

// The Singles around each end of the range, the subnormal switch and every power of ten, where
// a digit count, an exponent or a carry out of the 16th digit could go wrong.
TEST(FormatNumber, NeighboursOfTheCornersMatchTheExactReference) {
    std::vector<std::uint32_t> anchors = {
        bitsOf(std::numeric_limits<Single>::denorm_min()),
        bitsOf(FLT_MIN),
        bitsOf(FLT_MAX),
        bitsOf(1e16f),
        bitsOf(0.1f),
        bitsOf(1.0f),
    };
    for (int power = -45; power <= 38; ++power) {
        anchors.push_back(bitsOf(static_cast<Single>(std::pow(10.0, power))));
    }
    ReferenceComparison comparison;
    constexpr std::uint32_t reach = 300;
    const std::uint32_t largestFinite = bitsOf(FLT_MAX);
    for (const std::uint32_t anchor : anchors) {
        const std::uint32_t low = anchor > reach ? anchor - reach : 1;
        const std::uint32_t high = std::min(anchor + reach, largestFinite);
        for (std::uint32_t bits = low; bits <= high; ++bits) comparison.check(singleFromBits(bits));
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// About 1.05 million positive finite Singles at an odd stride through the bit patterns (some
// 4000 in every binade, the subnormals included), with the first and last Single of every
// binade, each also negated.
TEST(FormatNumber, StridedSampleOfAllSinglesMatchesTheExactReference) {
    ReferenceComparison comparison;
    const std::uint32_t largestFinite = bitsOf(FLT_MAX);
    for (std::uint32_t bits = 0; bits <= largestFinite; bits += 2039) {
        comparison.check(singleFromBits(bits));
    }
    for (int b = -149; b <= 127; ++b) {
        const Single first = std::ldexp(1.0f, b);
        comparison.check(first);
        comparison.check(b == 127 ? FLT_MAX : std::nextafter(std::ldexp(1.0f, b + 1), 0.0f));
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// From 512 to 2048 about half of the non-whole Singles lie exactly halfway between two 16-digit
// decimals and must go to the even digit.
TEST(FormatNumber, ExactHalvesFrom512To2048GoToTheEvenDigit) {
    ReferenceComparison comparison;
    int sampled = 0;
    for (std::uint32_t bits = bitsOf(512.0f); bits < bitsOf(2048.0f); bits += 31, ++sampled) {
        comparison.check(singleFromBits(bits));
    }
    EXPECT_EQ(comparison.mismatches(), 0);
    EXPECT_GT(comparison.exactHalves(), sampled / 3) << "the sample must be rich in exact halves";
}

TEST(FormatNumber, WholeNumbersShowTheirDigits) {
    const struct {
        std::uint32_t number;
        const char* text;
    } cases[] = {
        {0, " 0 "},     {6, " 6 "},         {64, " 64 "},
        {300, " 300 "}, {65535, " 65535 "}, {4294967295, " 4294967295 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.number).view(), c.text) << c.number;
        // The same rules as for a Single of that value.
        const auto asSingle = static_cast<Single>(c.number);
        if (static_cast<double>(asSingle) == c.number) {
            EXPECT_EQ(textOf(asSingle), c.text) << c.number;
        }
    }
}

}  // namespace
}  // namespace number_text
