// The plan of a search: its passes walked to their ends and kept only when the fast sweep can use
// them, and its refusal of searches that could never end, checked against the sweep itself.
#include "sweep/sweep_plan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "unit/sweep/sweep_testing.h"

namespace sweep {
namespace {

using core::FatalError;
using core::Single;
using testing_support::allInclusive;
using testing_support::CountingListing;
using testing_support::endlessReasonOf;
using testing_support::noReason;
using testing_support::plannedSweep;
using testing_support::RecordingListing;

// A pass of more values than are kept is still walked to its end, which the plan needs to tell
// whether the search ends; a pass that stalls keeps nothing.
TEST(FrequencySequence, APassTooLongToKeepIsWalkedToItsEndAndKeepsNothing) {
    const FrequencySequence kept = frequencySequence(0, 9, 1, 10);
    EXPECT_EQ(kept.values.size(), 10u);
    EXPECT_EQ(kept.end, PassEnd::completes);
    const FrequencySequence tooLong = frequencySequence(0, 10, 1, 10);
    EXPECT_TRUE(tooLong.values.empty());
    EXPECT_EQ(tooLong.count, 11u);
    EXPECT_EQ(tooLong.last, 10);
    EXPECT_EQ(tooLong.end, PassEnd::completes);
    const FrequencySequence stalled = frequencySequence(0x1p24f, 0x1p25f, 1, 10);
    EXPECT_TRUE(stalled.values.empty());
    EXPECT_EQ(stalled.end, PassEnd::stalls);
    EXPECT_EQ(stalled.last, 0x1p24f);
}

// The fast sweep runs every search whose passes fit; the reference sweep those it cannot keep,
// and those that never end, for which nothing is kept. The product count is exact either way:
// 2 N values, 2 M values, 11 LO values and 5 IF values.
TEST(SweepPlan, KeepsItsPassesForTheFastSweepUnlessTheyCannotBeKeptOrNeverEnd) {
    const SearchParameters ordinary{.rfLower = 0,
                                    .rfUpper = 1,
                                    .loLower = 10,
                                    .loUpper = 20,
                                    .ifLower = 1,
                                    .ifUpper = 5,
                                    .maxLoHarmonics = 1,
                                    .maxIfHarmonics = 1,
                                    .frequencyStep = 1};
    SearchParameters endless = ordinary;
    endless.maxIfHarmonics = 1.3f;
    const struct {
        const char* name;
        SweepPlan plan;
        bool left;
        std::size_t ifValuesKept;
    } cases[] = {
        {"an ordinary search", SweepPlan(ordinary), false, 5},
        {"LO and IF passes of 11 and 5 values, at most 5 kept", SweepPlan(ordinary, 5), true, 5},
        {"LO and IF passes of 11 and 5 values, at most 11 kept", SweepPlan(ordinary, 11), false, 5},
        {"a harmonic count that never ends", SweepPlan(endless), true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.plan.leftToReferenceSweep(), c.left) << c.name;
        EXPECT_EQ(c.plan.ifCount(), c.ifValuesKept) << c.name;
        if (!c.plan.endlessReason()) {
            EXPECT_EQ(c.plan.productsPerRow(), 5u) << c.name;
            EXPECT_EQ(c.plan.productEstimate(), 2 * 2 * 11 * 5) << c.name;
        }
    }
}

// The derived rule for a harmonic count: counting up by 1 from -max meets max exactly when max is
// a positive multiple of 1/2 no greater than 2^24, since then every count on the way is a Single.
bool harmonicCountEnds(Single max) {
    return max > 0 && max <= 16777216 && std::floor(2 * double(max)) == 2 * double(max);
}

const Single quarterCounts[] = {-3,    -2.75, -2.5,  -2.25, -2,    -1.75, -1.5, -1.25, -1,
                                -0.75, -0.5,  -0.25, 0,     -0.0f, 0.25,  0.5,  0.75,  1,
                                1.25,  1.5,   1.75,  2,     2.25,  2.5,   2.75, 3};
const Single boundaryCounts[] = {
    1.3f,
    std::nextafter(0.5f, 1.0f),
    std::nextafter(1.0f, 0.0f),
    std::numeric_limits<Single>::denorm_min(),
    8388607.5f,
    8388608,
    8388609,
    16777215,
    16777216,
    16777218,
    1e30f,
    FLT_MAX,
    -FLT_MAX,
    -16777216,
};

// One LO and one IF so small that every product, even with the largest Single as a harmonic,
// lies in the band; one value of the other harmonic. So each M (or N) value is one hit.
SearchParameters harmonicSearch(Single maxIfHarmonics, Single maxLoHarmonics) {
    const Single tiny = std::ldexp(1.0f, -100);
    return allInclusive({.loLower = tiny,
                         .loUpper = tiny,
                         .ifLower = tiny,
                         .ifUpper = tiny,
                         .maxLoHarmonics = maxLoHarmonics,
                         .maxIfHarmonics = maxIfHarmonics,
                         .frequencyStep = 1});
}

TEST(EndlessSearch, HarmonicCountIsRefusedUnlessAPositiveHalfMultipleUpTo2To24) {
    std::vector<Single> counts(std::begin(quarterCounts), std::end(quarterCounts));
    counts.insert(counts.end(), std::begin(boundaryCounts), std::end(boundaryCounts));
    for (const Single count : counts) {
        SCOPED_TRACE(testing::Message() << "harmonic count " << count);
        const std::optional<std::string> ofIf = endlessReasonOf(harmonicSearch(count, 0.5));
        const std::optional<std::string> ofLo = endlessReasonOf(harmonicSearch(0.5, count));
        EXPECT_EQ(!ofIf.has_value(), harmonicCountEnds(count));
        EXPECT_EQ(!ofLo.has_value(), harmonicCountEnds(count));
        if (ofIf) {
            EXPECT_EQ(*ofIf, "Max number of IF harmonics must be 0.5, 1, 1.5 ... 16777216 to end");
        }
        if (ofLo) {
            EXPECT_EQ(*ofLo, "Max number of LO harmonics must be 0.5, 1, 1.5 ... 16777216 to end");
        }
    }
}

// The rule against the sweep itself. A count that ends does so after 2 * max hits; one that does
// not is still going a few hits later (at most 2^25 + 4, enough to pass the top of the range).
TEST(EndlessSearch, SweepEndsExactlyForTheHarmonicCountsTheRuleAccepts) {
    std::vector<Single> counts(std::begin(quarterCounts), std::end(quarterCounts));
    counts.insert(counts.end(), {1.3f, 16777216, 16777218});
    for (const Single count : counts) {
        for (const bool ofIf : {true, false}) {
            SCOPED_TRACE(testing::Message() << (ofIf ? "IF" : "LO") << " harmonics " << count);
            const SearchParameters p =
                ofIf ? harmonicSearch(count, 0.5) : harmonicSearch(0.5, count);
            const auto valuesIfEnding =
                static_cast<std::uint64_t>(std::min(2 * std::fabs(double(count)), double(1 << 25)));
            SweepState state;
            CountingListing listing(valuesIfEnding + 4);
            bool sweepEnded = true;
            try {
                plannedSweep(p, state, listing);
            } catch (const CountingListing::LimitReached&) {
                sweepEnded = false;
            }
            EXPECT_EQ(sweepEnded, harmonicCountEnds(count));
            if (sweepEnded) {
                EXPECT_EQ(listing.count, valuesIfEnding);
            }
        }
    }
}

struct FrequencyCase {
    const char* name;
    SearchParameters parameters;
    std::optional<std::string> reason;
};

const std::string ifNeverPassesUpper =
    "Frequency step value (MHz) must carry IF above its upper limit to end";
const std::string loNeverPassesUpper =
    "Frequency step value (MHz) must carry LO above its upper limit to end";

// One LO, one IF and one harmonic of each kind, changed as a case says.
template <class Change>
SearchParameters saneWith(Change change) {
    SearchParameters p{.rfLower = 0,
                       .rfUpper = 1,
                       .loLower = 10,
                       .loUpper = 10,
                       .ifLower = 1,
                       .ifUpper = 1,
                       .maxLoHarmonics = 1,
                       .maxIfHarmonics = 1,
                       .frequencyStep = 1};
    change(p);
    return p;
}

const FrequencyCase frequencyCases[] = {
    {"an ordinary search", saneWith([](SearchParameters&) {}), noReason},
    {"step 0", saneWith([](SearchParameters& p) { p.frequencyStep = 0; }), ifNeverPassesUpper},
    {"step -1", saneWith([](SearchParameters& p) { p.frequencyStep = -1; }), ifNeverPassesUpper},
    {"step 1e-6 lost on an IF of 1e6", saneWith([](SearchParameters& p) {
         p.ifLower = 1e6f, p.ifUpper = 2e6f, p.frequencyStep = 1e-6f;
     }),
     ifNeverPassesUpper},
    {"step 0 with IF lower above upper: the LO loop stalls",
     saneWith([](SearchParameters& p) { p.ifLower = 2, p.ifUpper = 1, p.frequencyStep = 0; }),
     loNeverPassesUpper},
    {"step 1e-6 lost on an LO of 1e6, IF lower above upper", saneWith([](SearchParameters& p) {
         p.loLower = 1e6f, p.loUpper = 2e6f, p.ifLower = 2, p.ifUpper = 1;
         p.frequencyStep = 1e-6f;
     }),
     loNeverPassesUpper},
    {"step 0 with both lower limits above the upper ones", saneWith([](SearchParameters& p) {
         p.loLower = 11, p.loUpper = 10, p.ifLower = 2, p.ifUpper = 1, p.frequencyStep = 0;
     }),
     noReason},
    {"step -1 from above both upper limits moves away at once", saneWith([](SearchParameters& p) {
         p.loLower = 20, p.loUpper = 10, p.ifLower = 20, p.ifUpper = 10, p.frequencyStep = -1;
     }),
     noReason},
    {"step -15 from above the IF upper limit falls below it for ever",
     saneWith([](SearchParameters& p) { p.ifLower = 20, p.ifUpper = 10, p.frequencyStep = -15; }),
     ifNeverPassesUpper},
    {"step -1e38 from above the IF upper limit overflows: error 6 ends it",
     saneWith(
         [](SearchParameters& p) { p.ifLower = 20, p.ifUpper = 10, p.frequencyStep = -1e38f; }),
     noReason},
    {"upper limit the largest Single: the running sum overflows", saneWith([](SearchParameters& p) {
         p.ifLower = 1e38f, p.ifUpper = FLT_MAX, p.frequencyStep = 1e38f;
     }),
     noReason},
    {"an IF step past the largest Single ends the search before an endless count matters",
     saneWith([](SearchParameters& p) {
         p.ifLower = 1e38f, p.ifUpper = FLT_MAX, p.maxIfHarmonics = 0.5, p.maxLoHarmonics = 1.3f;
         p.frequencyStep = 1e38f;
     }),
     noReason},
    {"an endless IF loop is named before an endless harmonic count",
     saneWith([](SearchParameters& p) { p.maxIfHarmonics = 1.3f, p.frequencyStep = 0; }),
     ifNeverPassesUpper},
    {"an endless count whose first product overflows ends with error 6",
     saneWith([](SearchParameters& p) {
         p.maxIfHarmonics = 1e30f, p.ifLower = 1e10f, p.ifUpper = 1e10f;
     }),
     noReason},
    {"a stalled IF loop whose first product overflows ends with error 6",
     saneWith([](SearchParameters& p) {
         p.ifLower = 3e38f, p.ifUpper = 3e38f, p.maxIfHarmonics = 2, p.frequencyStep = 0;
     }),
     noReason},
    // From 2^124 by 2^102 the sum climbs to 2^126, where the step is half a unit in the last
    // place and the tie keeps it there; -4 * 2^126 overflows, -4 * 2^124 does not.
    {"a stalled IF loop whose settled value overflows a product ends with error 6",
     saneWith([](SearchParameters& p) {
         p.ifLower = std::ldexp(1.0f, 124), p.ifUpper = FLT_MAX, p.maxIfHarmonics = 4;
         p.frequencyStep = std::ldexp(1.0f, 102);
     }),
     noReason},
};

// A search that is not refused really ends, by returning or with error 6.
TEST(EndlessSearch, FrequencyLoopsAreRefusedExactlyWhenTheRunningSumStalls) {
    for (const FrequencyCase& c : frequencyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(endlessReasonOf(c.parameters), c.reason);
        if (c.reason) continue;
        SweepState state;
        RecordingListing listing;
        try {
            plannedSweep(c.parameters, state, listing);
        } catch (const FatalError& error) {
            EXPECT_EQ(core::errorNumberValue(error.errorNumber), 6);
        }
    }
}

TEST(EndlessSearch, EveryReasonFitsARowAfterATab) {
    const SearchParameters endless[] = {
        saneWith([](SearchParameters& p) { p.frequencyStep = 0; }),
        saneWith([](SearchParameters& p) { p.ifLower = 2, p.frequencyStep = 0; }),
        saneWith([](SearchParameters& p) { p.maxIfHarmonics = 0; }),
        saneWith([](SearchParameters& p) { p.maxLoHarmonics = 0; }),
    };
    for (const SearchParameters& p : endless) {
        const std::optional<std::string> reason = endlessReasonOf(p);
        ASSERT_TRUE(reason.has_value());
        EXPECT_LE(reason->size(), 70u) << *reason;
    }
}

}  // namespace
}  // namespace sweep
