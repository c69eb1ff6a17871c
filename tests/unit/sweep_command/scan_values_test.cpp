// The values of a scan: exact from the typed decimals, without drift over many values, TO
// rounded down onto the grid, the edges of a centre with odd and reversed widths, the values too
// large for a Single, and the scans refused.
#include "sweep_command/scan_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number_text/number_syntax.h"

namespace sweep_command {
namespace {

using core::Single;

// The Single a typed answer gives.
Single typed(const std::string& text) {
    // Expected values go through the same two steps as an entered number, parsing and then
    // rounding to a Single, so comparisons can be exact instead of within a tolerance.
    return number_text::roundEnteredNumber(number_text::takeNumberItem(text),
                                           core::Site::rfLowerStore);
}

// The texts stand in prompt order: the RF, LO and IF edges, the two harmonic limits, then the
// step. With 100 and 300 they spell the same search as the numbers in fixed.
AnswerTexts answersWith(std::string_view ifLow, std::string_view ifHigh) {
    return {"1000", "2000", "500", "900", std::string(ifLow), std::string(ifHigh), "3", "3", "1"};
}

// The search a scan starts from. Answers that a scan does not vary are expected to keep these
// numbers.
const sweep::SearchParameters fixed{.rfLower = 1000,
                                    .rfUpper = 2000,
                                    .loLower = 500,
                                    .loUpper = 900,
                                    .ifLower = 100,
                                    .ifUpper = 300,
                                    .maxLoHarmonics = 3,
                                    .maxIfHarmonics = 3,
                                    .frequencyStep = 1};

// Plans a scan that is expected to be accepted. The name must be a known one, because the result
// of scanNameOf is dereferenced unchecked.
ScanValues planned(std::string_view name, std::string_view from, std::string_view to,
                   std::string_view step, const AnswerTexts& answers = answersWith("100", "300")) {
    auto plan = ScanValues::plan(*scanNameOf(name), from, to, step, fixed, answers);
    if (const auto* refusal = std::get_if<std::string>(&plan)) {
        ADD_FAILURE() << name << " " << from << " " << to << " " << step << ": " << *refusal;
        // A refusal is already recorded as a failure here; a scan of the single value 1 is
        // returned so that the caller still gets a ScanValues to work with.
        return std::get<ScanValues>(
            ScanValues::plan(*scanNameOf("step"), "1", "1", "1", fixed, answers));
    }
    return std::get<ScanValues>(std::move(plan));
}

sweep::SearchParameters searchOf(const ScanPoint& point) {
    // A point holding a FatalError makes std::get throw, which ends the calling test as failed, so
    // this is for points expected to fit a Single.
    return std::get<sweep::SearchParameters>(point.search);
}

std::vector<std::string> valueTexts(const ScanValues& scan) {
    std::vector<std::string> texts;
    // Walks the whole scan, so use it for short scans; a plan may count up to 10^18 values.
    for (std::uint64_t k = 0; k < scan.count(); ++k) texts.push_back(scan.point(k).valueText);
    return texts;
}

// Each value is FROM + k·STEP computed exactly, so the tenth steps land on 0.7 and on 1, where a
// running sum of the Single 0.1 gives 0.70000005 and 1.0000001.
TEST(ScanValues, AreExactDecimalsRoundedOnceAsTyped) {
    const ScanValues tenths = planned("step", "0", "1", "0.1");
    EXPECT_EQ(valueTexts(tenths), (std::vector<std::string>{"0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                                            "0.6", "0.7", "0.8", "0.9", "1"}));
    EXPECT_EQ(searchOf(tenths.point(7)).frequencyStep, typed("0.7"));
    EXPECT_EQ(searchOf(tenths.point(10)).frequencyStep, 1.0f);

    // A step of 0.3 over a thousand values: each the Single of its own decimal typed.
    const ScanValues thirds = planned("rf-high", "-150", "150", ".3");
    // From -150 to 150 is 300, or 1000 steps of 0.3, and the starting value makes 1001.
    ASSERT_EQ(thirds.count(), 1001u);
    for (std::uint64_t k = 0; k < thirds.count(); ++k) {
        // Counting in whole tenths keeps the expected decimal free of rounding: k = 1 gives -1497,
        // typed as -1497E-1, which is -149.7.
        const long long tenthsOfIt = -1500 + 3 * static_cast<long long>(k);
        const std::string decimal = std::to_string(tenthsOfIt) + "E-1";
        const sweep::SearchParameters search = searchOf(thirds.point(k));
        EXPECT_EQ(search.rfUpper, typed(decimal)) << decimal;
        EXPECT_EQ(search.rfLower, fixed.rfLower) << "the other answers stay";
    }
}

TEST(ScanValues, EndAtTheLastValueNotAboveTo) {
    // TO is a limit and need not be a value: from -1 by 0.1, the limit -0.65 allows 3.5 steps, so
    // three are taken and -0.7 is last. The ends are read as typed numbers, so &H10 is 16 and
    // 160MHz is 160, and the texts come out in plain form, 0.10 as 0.1. A step of 1E300 leaves
    // just FROM.
    const struct {
        const char* from;
        const char* to;
        const char* step;
        std::vector<std::string> values;
    } cases[] = {
        {"1", "2.05", "0.5", {"1", "1.5", "2"}},
        {"1", "1.99", ".5", {"1", "1.5"}},
        {"-1", "-0.65", "0.1", {"-1", "-0.9", "-0.8", "-0.7"}},
        {"2.5", "2.5", "1", {"2.5"}},
        {"&H10", "&H20", "&H8", {"16", "24", "32"}},
        {"1.5D2", "160MHz", "5", {"150", "155", "160"}},
        {"0.10", "0.3", "0.10", {"0.1", "0.2", "0.3"}},
        {"1E-40", "1", "1E300", {"1e-40"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueTexts(planned("step", c.from, c.to, c.step)), c.values)
            << c.from << " " << c.to << " " << c.step;
    }
}

// The centre moves and the typed width stays, also an odd one whose half needs a place more, and
// one typed high edge first.
TEST(ScanValues, MoveACentresEdgesWithItsTypedWidth) {
    // Each edge lies half the typed width from the centre. 290 to 311 is 21 wide, so 300 gets
    // 289.5 and 310.5. From 10 to 5 the width is -5, so 100 gets 102.5 as its lower edge and 97.5
    // as its upper: the reversal is kept. The text abc reads as 0, giving a width of 3. These
    // widths differ from the 200 in fixed, which shows that they come from the answer texts.
    const struct {
        const char* name;
        AnswerTexts answers;
        const char* centre;
        Single lower, upper;
    } cases[] = {
        {"if", answersWith("290", "311"), "300", 289.5f, 310.5f},
        {"if", answersWith("0.1", ".4"), "1", typed("0.85"), typed("1.15")},
        {"if", answersWith("300", "300"), "450", 450, 450},
        {"if", answersWith("10", "5"), "100", 102.5f, 97.5f},
        {"if", answersWith("abc", "&H3"), "10", 8.5f, 11.5f},
        {"lo", {"1", "2", "2000", "2451", "5", "6", "3", "3", "1"}, "2200.5", 1975, 2426},
    };
    for (const auto& c : cases) {
        // FROM equal to TO gives exactly one value, so the step of 1 has no effect.
        const ScanValues scan = planned(c.name, c.centre, c.centre, "1", c.answers);
        ASSERT_EQ(scan.count(), 1u);
        const ScanPoint point = scan.point(0);
        EXPECT_EQ(point.valueText, c.centre);
        const sweep::SearchParameters search = searchOf(point);
        const bool isIf = std::string_view(c.name) == "if";
        EXPECT_EQ(isIf ? search.ifLower : search.loLower, c.lower) << c.centre;
        EXPECT_EQ(isIf ? search.ifUpper : search.loUpper, c.upper) << c.centre;
    }
}

// The line of such a value says why; the scan goes on past it.
TEST(ScanValues, AValueOrEdgeBeyondASingleIsAnOverflowAtItsAnswer) {
    const ScanValues high = planned("rf-high", "1E38", "5E38", "1E38");
    // The largest Single is about 3.4E38, so 3E38 at index 2 still fits and 4E38 at index 3 does
    // not. The count stays 5: values that overflow are part of the scan.
    ASSERT_EQ(high.count(), 5u);
    EXPECT_TRUE(std::holds_alternative<sweep::SearchParameters>(high.point(2).search));
    const ScanPoint beyond = high.point(3);
    EXPECT_EQ(beyond.valueText, "4e+38");
    const auto* failure = std::get_if<core::FatalError>(&beyond.search);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->errorNumber, core::ErrorNumber::overflow);
    EXPECT_EQ(failure->site, core::Site::rfUpperStore);

    // The centre 3E38 fits by itself, but half of the width 2E38 puts the upper edge at 4E38. The
    // failure therefore names the store of the upper edge, while the value text still shows the
    // centre.
    const ScanValues centre = planned("if", "3E38", "3E38", "1E38", answersWith("0", "2E38"));
    const ScanPoint edge = centre.point(0);
    EXPECT_EQ(edge.valueText, "3e+38");
    ASSERT_TRUE(std::holds_alternative<core::FatalError>(edge.search));
    EXPECT_EQ(std::get<core::FatalError>(edge.search).site, core::Site::ifUpperStore);
}

TEST(ScanValues, RefuseScansThatCannotBeRunOrTyped) {
    const std::string digits =
        "--vary: a value or an edge needs more than the 18 digits of a typed number";
    // The digit limit applies to values and edges written on the scan's grid: 1 in units of 1E-18
    // is 10^18, which has 19 digits. In the last case the width itself is short enough, but its
    // half needs one more decimal place. A STEP of abc is refused like 0, since it reads as 0.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* step;
        AnswerTexts answers;
        std::string refusal;
    } cases[] = {
        {"step", "1", "2", "0", answersWith("1", "2"), "--vary: STEP must be above 0"},
        {"step", "1", "2", "-1", answersWith("1", "2"), "--vary: STEP must be above 0"},
        {"step", "1", "2", "abc", answersWith("1", "2"), "--vary: STEP must be above 0"},
        {"step", "2", "1.5", "1", answersWith("1", "2"), "--vary: TO is below FROM"},
        {"step", "0", "1", "1E-18", answersWith("1", "2"), digits},
        {"step", "1E20", "1E20", "1", answersWith("1", "2"), digits},
        {"step", "1", "1E300", "1", answersWith("1", "2"), digits},
        {"if", "1", "2", "1", answersWith("1E-20", "1"), digits},
        {"if", "1", "1", "1", answersWith("0", "99999999999999999.9"), digits},
    };
    for (const auto& c : cases) {
        // Calls plan directly, because planned would report the expected refusal as a failure.
        const auto plan =
            ScanValues::plan(*scanNameOf(c.name), c.from, c.to, c.step, fixed, c.answers);
        const auto* refusal = std::get_if<std::string>(&plan);
        ASSERT_NE(refusal, nullptr) << c.name << " " << c.from << " " << c.to << " " << c.step;
        EXPECT_EQ(*refusal, c.refusal) << c.name << " " << c.from << " " << c.to << " " << c.step;
    }
    // The most a typed number holds, 18 digits, is still a scan.
    EXPECT_EQ(planned("step", "0", ".999999999999999999", "1E-18").count(),
              1'000'000'000'000'000'000u);
}

TEST(ScanNames, AreTheNineAnswersAndTheTwoCentres) {
    EXPECT_EQ(scanNameList(),
              "rf-low, rf-high, lo-low, lo-high, if-low, if-high, lo-harmonics, if-harmonics, "
              "step, if or lo");
    // The member first indexes searchAnswers. For a centre it is the lower edge, and the upper
    // edge must follow directly, as LO_HIGH does after LO_LOW.
    EXPECT_EQ(sweep::searchAnswers[scanNameOf("if-harmonics")->first].key, "IF_HARMONICS");
    EXPECT_EQ(sweep::searchAnswers[scanNameOf("if")->first].key, "IF_LOW");
    EXPECT_EQ(sweep::searchAnswers[scanNameOf("lo")->first + 1].key, "LO_HIGH");
    EXPECT_TRUE(scanNameOf("lo")->centre);
    // Names match by exact case; the command line refuses IF for the same reason.
    EXPECT_FALSE(scanNameOf("IF").has_value());
}

}  // namespace
}  // namespace sweep_command
