// The sweep run over whole searches and compared hit for hit, bit for bit, as the reference sweep,
// as the program sweeps and on worker threads; its checkpoints and its overflow ends.
#include "sweep/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sweep/hit_recorder.h"
#include "sweep/reference_sweep.h"
#include "sweep/sweep_arithmetic.h"
#include "sweep/sweep_plan.h"
#include "unit/sweep/sweep_testing.h"

namespace sweep {

// Bit for bit, so that +0 and -0 or two roundings one unit apart are told apart.
bool operator==(const SweepState& a, const SweepState& b) {
    const auto bits = [](const SweepState& s) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(s.ifHarmonic),
                                          std::bit_cast<std::uint32_t>(s.loHarmonic),
                                          std::bit_cast<std::uint32_t>(s.ifFrequency),
                                          std::bit_cast<std::uint32_t>(s.loFrequency),
                                          std::bit_cast<std::uint32_t>(s.rfFrequency)};
    };
    return bits(a) == bits(b);
}

void PrintTo(const SweepState& s, std::ostream* out) {
    *out << std::hexfloat << "{M " << s.ifHarmonic << ", N " << s.loHarmonic << ", IF "
         << s.ifFrequency << ", LO " << s.loFrequency << ", RF " << s.rfFrequency << "}";
}

namespace {

using core::FatalError;
using core::Single;
using core::Site;
using testing_support::allInclusive;
using testing_support::endlessReasonOf;
using testing_support::noReason;
using testing_support::plannedSweep;
using testing_support::RecordingListing;

using SweepFunction = void (*)(const SearchParameters&, SweepState&, HitRecorder&);

void plannedSweepOnWorkers(const SearchParameters& parameters, SweepState& state,
                           HitRecorder& listing) {
    runSweep(SweepPlan(parameters), state, listing, {.workerCount = 4, .rowsPerBlock = 1});
}

void decidedOnWorkers(const SearchParameters& parameters, SweepState& state, HitRecorder& listing) {
    runSweep(SweepPlan(parameters), state, listing,
             {.workerCount = 4, .rowsPerBlock = 1, .decideRowsFromEnds = true});
}

// A listing handed its hits as lines the workers made, each line the hit's bytes: passes each on
// as the hit it stands for, and the checkpoints as they come.
class HitsFromLines final : public HitRecorder, public HitLines {
public:
    explicit HitsFromLines(HitRecorder& listing) : listing_(listing) {}

    bool appendLine(const SweepState& hit, std::string& text) const override {
        text.append(reinterpret_cast<const char*>(&hit), sizeof hit).push_back('\n');
        return true;
    }
    void recordLines(std::string_view lines, std::uint64_t hitCount) override {
        EXPECT_EQ(lines.size(), hitCount * (sizeof(SweepState) + 1));
        for (; !lines.empty(); lines.remove_prefix(sizeof(SweepState) + 1)) {
            SweepState hit;
            std::memcpy(&hit, lines.data(), sizeof hit);
            listing_.recordHit(hit);
        }
    }
    void recordHit(const SweepState& hit) override { listing_.recordHit(hit); }
    void checkpoint(Checkpoint where) override { listing_.checkpoint(where); }
    void rowsSwept(std::uint64_t rows) override { listing_.rowsSwept(rows); }

private:
    HitRecorder& listing_;
};

void decidedWithLines(const SearchParameters& parameters, SweepState& state, HitRecorder& listing) {
    HitsFromLines lines(listing);
    runSweep(SweepPlan(parameters), state, lines,
             {.workerCount = 3, .rowsPerBlock = 2, .decideRowsFromEnds = true, .hitLines = &lines});
}

// The reference sweep, the one the program runs, and that one with worker threads even for the
// smallest search, every product evaluated or rows decided from their ends, their hits listed
// one by one or as lines the workers made.
const struct {
    const char* name;
    SweepFunction run;
} sweeps[] = {
    {"sequential", runReferenceSweep},
    {"runSweep", plannedSweep},
    {"on workers", plannedSweepOnWorkers},
    {"rows decided on workers", decidedOnWorkers},
    {"rows decided, lines from workers", decidedWithLines},
};

// The state a search starts from: the main flow sets both harmonics to 0.
std::vector<SweepState> hitsOf(const SearchParameters& parameters, SweepState* finalState = nullptr,
                               SweepFunction sweep = plannedSweep) {
    SweepState state;
    RecordingListing listing;
    sweep(parameters, state, listing);
    if (finalState) *finalState = state;
    return listing.hits;
}

const Single twoToMinus60 = std::ldexp(1.0f, -60);
const Single onePlusUlp = std::nextafter(1.0f, 2.0f);  // 1 + 2^-23

// 3 * (1 + 2^-23) lies exactly midway between the Singles 3 + 2^-22 and 3 + 2^-21 (even, so a
// tie goes there). Subtracting 2^-60 moves the exact sum just below the midpoint: 64 bits keep
// that, 53 bits round it back onto the midpoint, and the tie then goes up.
TEST(SweepRounding, ExtendedSumDiffersFromDoubleSumForTheMidpointCase) {
    const Single viaExtended = mixingProduct(onePlusUlp, 3, twoToMinus60, -1);
    const double doubleSum = double(onePlusUlp) * 3 + double(twoToMinus60) * -1;
    const Single viaDouble = static_cast<Single>(doubleSum);
    EXPECT_EQ(viaExtended, 3 + std::ldexp(1.0f, -22));
    EXPECT_EQ(viaDouble, 3 + std::ldexp(1.0f, -21));
}

struct WholeSearch {
    const char* name;
    SearchParameters parameters;
    std::vector<SweepState> hits;  // {M, N, IF, LO, RF} in the order reported
};

std::vector<SweepState> seventeenOrMoreHits(int count) {
    std::vector<SweepState> hits;
    for (int i = 1; i <= count; ++i) hits.push_back({-1, 0, Single(i), 1000, -Single(i)});
    return hits;
}

// A search whose band runs from `rfLower` to `rfUpper`.
SearchParameters inBand(Single rfLower, Single rfUpper, SearchParameters parameters) {
    parameters.rfLower = rfLower;
    parameters.rfUpper = rfUpper;
    return parameters;
}

const WholeSearch wholeSearches[] = {
    {"the sum 1000 of M = N = 1 is never formed",
     inBand(990, 1010,
            {.loLower = 900,
             .loUpper = 900,
             .ifLower = 100,
             .ifUpper = 100,
             .maxLoHarmonics = 1,
             .maxIfHarmonics = 1,
             .frequencyStep = 1}),
     {}},
    {"M and N run from minus the count up to one below it, M inside N",
     allInclusive({.loLower = 900,
                   .loUpper = 900,
                   .ifLower = 100,
                   .ifUpper = 100,
                   .maxLoHarmonics = 1,
                   .maxIfHarmonics = 1,
                   .frequencyStep = 1}),
     {{-1, -1, 100, 900, -1000},
      {0, -1, 100, 900, -900},
      {-1, 0, 100, 900, -100},
      {0, 0, 100, 900, 0}}},
    {"the one hit N = 1, M = 0 inside 899 to 901",
     inBand(899, 901,
            {.loLower = 900,
             .loUpper = 900,
             .ifLower = 100,
             .ifUpper = 100,
             .maxLoHarmonics = 2,
             .maxIfHarmonics = 1,
             .frequencyStep = 1}),
     {{0, 1, 100, 900, 900}}},
    {"products on either band edge are not listed",
     inBand(900, 1000,
            {.loLower = 900,
             .loUpper = 1000,
             .ifLower = 50,
             .ifUpper = 50,
             .maxLoHarmonics = 2,
             .maxIfHarmonics = 1,
             .frequencyStep = 50}),
     {{-1, 1, 50, 1000, 950}, {0, 1, 50, 950, 950}}},
    {"IF inside LO, with half harmonic counts",
     allInclusive({.loLower = 1000,
                   .loUpper = 2000,
                   .ifLower = 10,
                   .ifUpper = 1010,
                   .maxLoHarmonics = 0.5,
                   .maxIfHarmonics = 0.5,
                   .frequencyStep = 1000}),
     {{-0.5, -0.5, 10, 1000, -505},
      {-0.5, -0.5, 1010, 1000, -1005},
      {-0.5, -0.5, 10, 2000, -1005},
      {-0.5, -0.5, 1010, 2000, -1505}}},
    {"17 hits, negative products",
     inBand(-17.5, -0.5,
            {.loLower = 1000,
             .loUpper = 1000,
             .ifLower = 1,
             .ifUpper = 17,
             .maxLoHarmonics = 1,
             .maxIfHarmonics = 1,
             .frequencyStep = 1}),
     seventeenOrMoreHits(17)},
    {"18 hits",
     inBand(-18.5, -0.5,
            {.loLower = 1000,
             .loUpper = 1000,
             .ifLower = 1,
             .ifUpper = 18,
             .maxLoHarmonics = 1,
             .maxIfHarmonics = 1,
             .frequencyStep = 1}),
     seventeenOrMoreHits(18)},
    {"the sum is rounded from 64 bits, not from 53",
     inBand(3, 3 + std::ldexp(1.0f, -21),
            {.loLower = onePlusUlp,
             .loUpper = onePlusUlp,
             .ifLower = twoToMinus60,
             .ifUpper = twoToMinus60,
             .maxLoHarmonics = 4,
             .maxIfHarmonics = 1,
             .frequencyStep = 1}),
     {{-1, 3, twoToMinus60, onePlusUlp, 3 + std::ldexp(1.0f, -22)}}},
};

TEST(Sweep, WholeSearchesListExactlyTheirHitsAndEndAtTheStartingValues) {
    for (const auto& sweep : sweeps) {
        for (const WholeSearch& search : wholeSearches) {
            SCOPED_TRACE(testing::Message() << sweep.name << ": " << search.name);
            const SearchParameters& p = search.parameters;
            ASSERT_EQ(endlessReasonOf(p), noReason);
            SweepState last;
            EXPECT_EQ(hitsOf(p, &last, sweep.run), search.hits);
            EXPECT_EQ(last.ifFrequency, p.ifLower);
            EXPECT_EQ(last.loFrequency, p.loLower);
            EXPECT_EQ(last.ifHarmonic, -p.maxIfHarmonics);
            EXPECT_EQ(last.loHarmonic, p.maxLoHarmonics);
        }
    }
}

// The running sums visit a sweep range; with one harmonic of each kind at -0.5, the other
// frequency at one value (lower limit above upper) and a band that holds everything, every
// visited frequency is one hit.
struct FrequencyRange {
    Single lower, upper, step;
    std::size_t valuesVisited;
    Single lastVisited;
};

const FrequencyRange frequencyRanges[] = {
    // The hundredth addition stores slightly more than 20; 10 + 100 * 0.1 would store 20 itself.
    {10, 20, 0.1f, 100, 19.9000378f},
    {100, 200, 1, 101, 200},
    // The tenth addition stores slightly more than 1.
    {0, 1, 0.1f, 10, 0.900000095f},
    // A lower limit above the upper one still runs the body once.
    {5, 4, 1, 1, 5},
    {5, 4, 0, 1, 5},
};

TEST(Sweep, IfAndLoVisitTheRoundedRunningSumsWhileAtMostTheUpperLimit) {
    for (const auto& sweep : sweeps) {
        for (const FrequencyRange& range : frequencyRanges) {
            SCOPED_TRACE(testing::Message() << sweep.name << ": " << range.lower << " to "
                                            << range.upper << " by " << range.step);
            const SearchParameters ifSweep = allInclusive({.loLower = 1,
                                                           .loUpper = 0,
                                                           .ifLower = range.lower,
                                                           .ifUpper = range.upper,
                                                           .maxLoHarmonics = 0.5,
                                                           .maxIfHarmonics = 0.5,
                                                           .frequencyStep = range.step});
            const std::vector<SweepState> ifHits = hitsOf(ifSweep, nullptr, sweep.run);
            ASSERT_EQ(ifHits.size(), range.valuesVisited);
            EXPECT_EQ(ifHits.back().ifFrequency, range.lastVisited);

            const SearchParameters loSweep = allInclusive({.loLower = range.lower,
                                                           .loUpper = range.upper,
                                                           .ifLower = 1,
                                                           .ifUpper = 0,
                                                           .maxLoHarmonics = 0.5,
                                                           .maxIfHarmonics = 0.5,
                                                           .frequencyStep = range.step});
            const std::vector<SweepState> loHits = hitsOf(loSweep, nullptr, sweep.run);
            ASSERT_EQ(loHits.size(), range.valuesVisited);
            EXPECT_EQ(loHits.back().loFrequency, range.lastVisited);
        }
    }
}

// A termination asked for during an LO row ends the sweep at the next row start: that row's hits
// are all listed, no later one is.
TEST(SweepCheckpoints, ATerminationStopsTheSweepAtTheNextLoRow) {
    struct QuittingListing : RecordingListing {
        struct Terminated {};
        bool terminationAsked = false;
        void recordHit(const SweepState& hit) override {
            RecordingListing::recordHit(hit);
            if (hits.size() == 1) terminationAsked = true;
        }
        void checkpoint(Checkpoint where) override {
            if (where == Checkpoint::rowStart && terminationAsked) throw Terminated{};
        }
    };
    const SearchParameters p = allInclusive({.loLower = 1,
                                             .loUpper = 3,
                                             .ifLower = 1,
                                             .ifUpper = 5,
                                             .maxLoHarmonics = 0.5,
                                             .maxIfHarmonics = 0.5,
                                             .frequencyStep = 1});
    for (const auto& sweep : sweeps) {
        QuittingListing listing;
        SweepState state;
        EXPECT_THROW(sweep.run(p, state, listing), QuittingListing::Terminated) << sweep.name;
        ASSERT_EQ(listing.hits.size(), 5u) << sweep.name;
        EXPECT_EQ(listing.hits.back().loFrequency, 1) << sweep.name;
    }
}

// 3 N, 3 M and 4 LO values: 36 rows of 3 IF values, every product a hit.
const SearchParameters thirtySixRows = allInclusive({.loLower = 1,
                                                     .loUpper = 4,
                                                     .ifLower = 1,
                                                     .ifUpper = 3,
                                                     .maxLoHarmonics = 1.5,
                                                     .maxIfHarmonics = 1.5,
                                                     .frequencyStep = 1});

// Every LO row starts with a row-start checkpoint before its first hit, and none comes between
// two hits of one row, however the rows fall into blocks.
TEST(SweepCheckpoints, ARowStartBeforeEveryRowAndNoneWithinOne) {
    struct CheckpointLog : RecordingListing {
        std::vector<std::size_t> rowStartsBeforeHit;  // per hit: row starts since the hit before
        std::size_t rowStarts = 0;
        void recordHit(const SweepState& hit) override {
            RecordingListing::recordHit(hit);
            rowStartsBeforeHit.push_back(std::exchange(rowStarts, 0));
        }
        void checkpoint(Checkpoint where) override {
            if (where == Checkpoint::rowStart) ++rowStarts;
        }
    };
    const SearchParameters& p = thirtySixRows;
    for (const auto& sweep : sweeps) {
        CheckpointLog log;
        SweepState state;
        sweep.run(p, state, log);
        ASSERT_EQ(log.hits.size(), 3u * 3u * 4u * 3u) << sweep.name;
        for (std::size_t k = 0; k < log.hits.size(); ++k) {
            const bool rowStart = k % 3 == 0;  // three IF values to a row
            EXPECT_EQ(log.rowStartsBeforeHit[k] > 0, rowStart) << sweep.name << ", hit " << k;
        }
    }
}

// Before each checkpoint the sweep says how many rows are done: never fewer than before, and
// every hit of those rows already recorded; by the last, all but the last row at least. The
// first r rows hold r times the IF count of hits.
TEST(SweepCheckpoints, RowsSweptCountsTheRowsWhoseHitsAreAllRecorded) {
    struct ProgressLog : RecordingListing {
        std::vector<std::pair<std::uint64_t, std::size_t>> reports;  // rows, hits recorded then
        void rowsSwept(std::uint64_t rows) override { reports.emplace_back(rows, hits.size()); }
    };
    constexpr std::uint64_t ifCount = 3, rowCount = 3 * 3 * 4;
    const SearchParameters& p = thirtySixRows;
    EXPECT_EQ(SweepPlan(p).productEstimate(), double(rowCount * ifCount));
    for (const auto& sweep : sweeps) {
        ProgressLog log;
        SweepState state;
        sweep.run(p, state, log);
        ASSERT_EQ(log.hits.size(), rowCount * ifCount) << sweep.name;
        ASSERT_FALSE(log.reports.empty()) << sweep.name;
        std::uint64_t previous = 0;
        for (const auto& [rows, recorded] : log.reports) {
            EXPECT_GE(rows, previous) << sweep.name;
            EXPECT_LT(rows, rowCount) << sweep.name;
            EXPECT_GE(recorded, rows * ifCount) << sweep.name << ", at " << rows << " rows";
            previous = rows;
        }
        EXPECT_EQ(previous, rowCount - 1) << sweep.name;
    }
}

struct OverflowingSearch {
    const char* name;
    SearchParameters parameters;
    Site site;
};

const OverflowingSearch overflowingSearches[] = {
    {"a product: -2 * 2e38",
     {.rfLower = -FLT_MAX,
      .rfUpper = FLT_MAX,
      .loLower = 0,
      .loUpper = 0,
      .ifLower = 0.5e38f,
      .ifUpper = 3e38f,
      .maxLoHarmonics = 0.5,
      .maxIfHarmonics = 2,
      .frequencyStep = 0.5e38f},
     Site::rfFrequencyStore},
    {"an IF step past the largest Single",
     {.rfLower = -FLT_MAX,
      .rfUpper = FLT_MAX,
      .loLower = 0,
      .loUpper = 0,
      .ifLower = 1e38f,
      .ifUpper = FLT_MAX,
      .maxLoHarmonics = 0.5,
      .maxIfHarmonics = 0.5,
      .frequencyStep = 1e38f},
     Site::ifFrequencyStep},
    {"an LO step past the largest Single",
     {.rfLower = -FLT_MAX,
      .rfUpper = FLT_MAX,
      .loLower = 1e38f,
      .loUpper = FLT_MAX,
      .ifLower = 0,
      .ifUpper = 0,
      .maxLoHarmonics = 0.5,
      .maxIfHarmonics = 0.5,
      .frequencyStep = 1e38f},
     Site::loFrequencyStep},
};

TEST(Sweep, OverflowEndsTheRunAtItsStoreAfterTheHitsBeforeIt) {
    for (const auto& sweep : sweeps) {
        for (const OverflowingSearch& search : overflowingSearches) {
            SCOPED_TRACE(testing::Message() << sweep.name << ": " << search.name);
            EXPECT_EQ(endlessReasonOf(search.parameters), noReason);
            SweepState state;
            RecordingListing listing;
            try {
                sweep.run(search.parameters, state, listing);
                ADD_FAILURE() << "the sweep returned";
            } catch (const FatalError& error) {
                EXPECT_EQ(core::errorNumberValue(error.errorNumber), 6);
                EXPECT_EQ(error.site, search.site);
            }
            // Three in-range values of the stepped frequency, each product listed.
            ASSERT_EQ(listing.hits.size(), 3u);
            EXPECT_LT(listing.hits[0].rfFrequency, 0);
        }
    }
}

}  // namespace
}  // namespace sweep
