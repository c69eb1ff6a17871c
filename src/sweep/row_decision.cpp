#include "sweep/row_decision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sweep/sweep_arithmetic.h"

namespace sweep {

using core::Single;

// Why the products at a row's ends, and a binary search between them, decide the row exactly.
//
// 1. The product at IF position i is p(i) = mixingProduct(LO, N, IF_i, M): N·LO and M·IF_i exact
//    in a double (a product of two Singles has at most 48 significant bits, whatever the
//    harmonics, half multiples among them), their sum rounded to nearest once to 64 bits and once
//    to 24, overflowing to an infinity. A correctly rounded operation is monotone in its exact
//    argument (a <= b gives round(a) <= round(b), the overflow to ±inf included), and so is a
//    composition of them. This is the one evaluation that both sweeps store, so the premise is
//    the arithmetic of sweep_arithmetic.h, not that of the full loop's gates.
// 2. The IF values of a row run one way along the plan's list: up for a pass that ends, its step
//    moving the sum each time (a pass whose sum stops moving is never kept), and down only in the
//    one-row search whose negative step overflows. M·IF_i is therefore monotone in i for any M
//    (constant for M = 0), and by step 1 so is p: non-decreasing or non-increasing along the row.
// 3. The order is that of the Singles, in which -0 = +0 and -inf < every finite value < +inf.
//    Neither the band test nor the overflow test tells -0 from +0 either, so the positions found
//    by comparisons are those of the full evaluation; each hit's Single, the sign of a zero sum
//    included, is its own exact product, evaluated at its position.
// 4. The band test is strict, lower < p < upper. With p monotone, the positions where p > lower
//    and those where p < upper are each a prefix or a suffix of the row, so the hits are one
//    contiguous run. An infinity is never a hit, and a NaN edge fails its test everywhere (no
//    hit, and still a prefix: the empty one). Products are never NaN: both terms are finite.
// 5. The full sweep stops at the first infinite product. The -inf products lie at one end of the
//    row and the +inf ones at the other, so if p(begin) is finite the infinite positions are a
//    suffix, and the first of them is found by binary search; if it is not, the row stops there.
// 6. Between begin and that stop every product is finite and monotone, the direction read from
//    the two ends (equal ends: a constant row). Rising, the run starts at the first position with
//    p > lower and ends at the first with p >= upper; falling, at the first with p < upper and
//    the first with p <= lower. Each is a binary search on a predicate false then true, which the
//    ends answer at once where they already hold or fail: a row whose two ends lie on one side of
//    the band, or on its edges, costs its two products.
// 7. The run is listed in order into the room there is; a hit without room stops the row there
//    (it resumes at that position, and steps 1 to 6 hold for any stretch of a row), and the
//    overflow comes after the run, as in the full evaluation.
//
// The rows of one pass (step 8): N and M fixed, LO running one way along its list as IF does.
// N·LO + M·IF is monotone in each of the two positions, so over a run of consecutive rows every
// product lies between the least and the greatest of the four at the corners (the first and last
// LO of the run by the first and last IF). Four finite corners all at or below lower, or all at or
// above upper, prove every product of the run finite and outside the band.
//
// What would break it: a product that is not monotone in the IF position (a list that turns
// back, an evaluation mixing roundings of different precisions per position, a gate standing in
// for the exact product), a hit test that is not one interval of values, or an infinite LO or IF
// value (inf - inf is NaN, unordered); none of these reaches a plan the sweep keeps.

namespace {

struct RowProducts {
    const RowRequest& row;

    Single at(std::size_t i) const {
        return mixingProduct(row.loFrequency, row.loHarmonic, row.ifFrequencies[i], row.ifHarmonic);
    }
};

// The first position of [first, last] where `holds` does, `holds` being false then true there and
// known to hold at `last`.
template <class Holds>
std::size_t firstHolding(std::size_t first, std::size_t last, Holds holds) {
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (holds(middle)) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    return first;
}

// The first position of [begin, end) where `holds`, or end; `holdsAtFirst` and `holdsAtLast` are
// its answers at begin and end - 1, known already (step 6).
template <class Holds>
std::size_t firstOf(std::size_t begin, std::size_t end, bool holdsAtFirst, bool holdsAtLast,
                    Holds holds) {
    if (holdsAtFirst) return begin;
    if (!holdsAtLast) return end;
    return firstHolding(begin + 1, end - 1, holds);
}

struct HitRun {
    std::size_t begin;
    std::size_t end;
};

// Step 6: the run of hits among the finite products of [begin, end), whose ends are `first` and
// `last`.
HitRun hitRunOf(const RowProducts& products, std::size_t begin, std::size_t end, Single first,
                Single last) {
    const Single lower = products.row.rfLower, upper = products.row.rfUpper;
    const auto above = [&](Single rf) { return rf > lower; };
    const auto notBelow = [&](Single rf) { return !(rf < upper); };
    const auto below = [&](Single rf) { return rf < upper; };
    const auto notAbove = [&](Single rf) { return !(rf > lower); };
    const auto search = [&](std::size_t from, auto test, Single atFrom) {
        return firstOf(from, end, test(atFrom), test(last),
                       [&](std::size_t i) { return test(products.at(i)); });
    };
    HitRun run{};
    if (!(last < first)) {
        run.begin = search(begin, above, first);
        if (run.begin == end) return {end, end};
        run.end = search(run.begin, notBelow, run.begin == begin ? first : products.at(run.begin));
    } else {
        run.begin = search(begin, below, first);
        if (run.begin == end) return {end, end};
        run.end = search(run.begin, notAbove, run.begin == begin ? first : products.at(run.begin));
    }
    return run;
}

}  // namespace

RowScan decideRow(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    if (row.begin >= row.end) return {0, row.end, RowStop::end};
    const RowProducts products{row};
    const Single first = products.at(row.begin);
    if (!std::isfinite(first)) return {0, row.begin, RowStop::overflow};
    // Step 5: the first infinite product, or the row's end.
    std::size_t stop = row.end;
    Single last = products.at(row.end - 1);
    if (!std::isfinite(last)) {
        stop = firstHolding(row.begin + 1, row.end - 1,
                            [&](std::size_t i) { return !std::isfinite(products.at(i)); });
        last = products.at(stop - 1);
    }
    // Steps 6 and 7.
    const HitRun run = hitRunOf(products, row.begin, stop, first, last);
    const std::size_t listed = std::min(run.end - run.begin, capacity);
    for (std::size_t k = 0; k < listed; ++k) {
        const std::size_t i = run.begin + k;
        hits[k] = {static_cast<std::uint32_t>(i), products.at(i)};
    }
    if (listed < run.end - run.begin) return {listed, run.begin + listed, RowStop::full};
    if (stop < row.end) return {listed, stop, RowStop::overflow};
    return {listed, row.end, RowStop::end};
}

namespace {

// Step 8: whether the rows from `cursor` to `cursor` + rows - 1, all in its pass, prove free of
// hits and overflows from their corners.
bool cornersMissTheBand(const SweepPlan& plan, const RowCursor& cursor, std::uint64_t rows) {
    const SearchParameters& p = plan.parameters();
    const Single* ifFrequencies = plan.ifFrequencies();
    const std::array<Single, 2> loCorners = {plan.loFrequencyAt(cursor.loIndex),
                                             plan.loFrequencyAt(cursor.loIndex + rows - 1)};
    const std::array<Single, 2> ifCorners = {ifFrequencies[0], ifFrequencies[plan.ifCount() - 1]};
    bool allAtOrBelow = true, allAtOrAbove = true;
    for (const Single lo : loCorners) {
        for (const Single ifFrequency : ifCorners) {
            const Single rf = mixingProduct(lo, cursor.loHarmonic, ifFrequency, cursor.ifHarmonic);
            if (!std::isfinite(rf)) return false;
            allAtOrBelow &= !(rf > p.rfLower);
            allAtOrAbove &= !(rf < p.rfUpper);
        }
    }
    return allAtOrBelow || allAtOrAbove;
}

}  // namespace

// Tries the run it tried last time doubled, halving it down to one row until the corners of one
// prove it; a row that none proves is left to decideRow, and the next try starts at one row.
std::uint64_t HitFreeRows::leading(const SweepPlan& plan, const RowCursor& cursor,
                                   std::uint64_t mostRows) {
    const std::uint64_t inPass = std::min<std::uint64_t>(mostRows, plan.rowsLeftInPass(cursor));
    for (std::uint64_t rows = std::min(nextTry_, inPass); rows > 0; rows /= 2) {
        if (cornersMissTheBand(plan, cursor, rows)) {
            nextTry_ = 2 * rows;
            return rows;
        }
    }
    nextTry_ = 1;
    return 0;
}

}  // namespace sweep
