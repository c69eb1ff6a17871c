#include "sweep/sweep_kernel.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

#include "sweep/sweep_arithmetic.h"

namespace sweep {

using core::Single;

namespace {

// Why a double sum gives the exact Single result outside the products looked at again.
//
// 1. N·LO and M·IF are products of two 24-bit significands, so each fits the 53 bits of a double
//    exactly (and in its exponent range: at most 2^256, at least 2^-298 unless 0). Their exact
//    sum x is what both evaluations round: the sequential sweep takes store(fl64(x)), the kernel
//    takes store(fl53(x)), where flP rounds to P bits, to nearest, ties to even.
// 2. Let lo < hi be the neighbouring Singles around x and m their midpoint. m has 25 significant
//    bits and lies in the normal double range, so m, lo and hi are exact in both formats. Both
//    roundings are monotone, so neither leaves [lo, hi] nor crosses m: if flP(x) != m, the store
//    of flP(x) is the correct Single rounding of x for both P. They can differ only when
//    fl53(x) = m or fl64(x) = m with x != m, which needs |x - m| <= ulp53(m) / 2.
// 3. The kernel sees s = fl53(x), with |s - x| <= ulp53 / 2, so a hazard implies |s - m| <= 1 ulp53
//    (m is at least 2^-25 of itself away from a power of 2, so s, x and m share one binade).
//    Inside a normal Single binade, m is a double whose 29 lowest fraction bits are exactly
//    0x10000000: the hazard test flags s when those bits lie within 0x10000000 - 4 to + 3.
// 4. The argument needs the normal Single range on both sides. Sums of magnitude 2^127 or more
//    (the overflow threshold 2^128 - 2^103 among them) and below 2^-125 (the subnormal Singles,
//    whose grid is not the 29-bit one) are flagged as well. A sum of exactly 0 is not: a zero sum
//    of exact products has the same sign in both formats, +0 unless both products are -0.
// 5. Flagged products are evaluated again in extended precision, exactly as the sequential sweep
//    does, overflow included. Flagging more than needed costs time, never correctness.
// 6. Only two kinds of product need steps 3 to 5: one that may lie in the band, and one that may
//    overflow. The band edges rfLower and rfUpper are exact doubles and fl53 is monotone, so
//    s < rfLower means x < rfLower, whose Single is at most rfLower: no hit, whatever the
//    rounding; likewise s > rfUpper. The double gate therefore only passes sums with
//    rfLower <= s <= rfUpper, and with |s| >= 2^127 in rows that can overflow; the few products
//    through it get the hazard test, and the exact path where it fires, one by one.
//
// Fused multiply-add cannot change the result either: fma(M, IF, N·LO) rounds M·IF + N·LO once,
// and M·IF is exact, so it is the rounded sum of the unfused evaluation. The file is built with
// -ffp-contract=off all the same.

// Why a float sum outside the float gate has no hit: the gate ahead of the double one.
//
// 7. The row's float evaluation is s = fl24(a + p), with a = fl24(N·LO) once a row and
//    p = fl24(M·IF) per product, fl24 rounding to a Single, to nearest. It relies on float
//    arithmetic being evaluated in float (FLT_EVAL_METHOD 0, as on x86-64 and aarch64).
// 8. Rounding a product y to nearest errs by at most 2^-24·|y| where the result is a normal
//    Single and by at most 2^-150 (half the subnormal spacing) where it is not. With A = |N·LO|
//    and P the row's largest |M·IF| (at one of its ends, the IF values running one way), a + p
//    therefore lies within B = 2^-24·(A + P) + 2^-149 of the exact sum x, the last term being the
//    floor for products among the subnormals.
// 9. The third rounding needs no room: the gate's edges are Singles and fl24 is monotone, so
//    a + p >= lower gives s >= lower. A hit has x > rfLower, so a + p > rfLower - B >= lower
//    for a Single lower at or below rfLower - B; likewise at the upper edge. A product with s
//    outside [lower, upper] has no hit, and only those inside go on to the double gate (step 6).
// 10. B is evaluated in double and raised by 2^-50 of itself, which covers its own three
//    roundings. rfLower - B is formed exactly, as a double and its rounding error, and rounded
//    down to a Single; rfUpper + B likewise rounded up.
// 11. No float may overflow: a row takes the float gate only when A + P < 2^126, so |a|, |p| and
//    |a + p| stay below 2^127 and no product of the row can overflow in the double sum either.
// 12. Fused multiply-add: fma(M, IF, a) rounds a + M·IF once, and a + M·IF lies within
//    2^-24·A + 2^-150 of x, inside B; by step 9 the gate would hold fused or not. The file is
//    built with -ffp-contract=off on every target all the same (GCC would contract by default on
//    aarch64), so the evaluation is the one counted here.

static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");

constexpr std::uint64_t magnitudeBits = 0x7fff'ffff'ffff'ffff;
constexpr std::uint64_t smallestSafeMagnitude = std::uint64_t{1023 - 125} << 52;  // 2^-125
constexpr std::uint64_t firstUnsafeMagnitude = std::uint64_t{1023 + 127} << 52;   // 2^127
constexpr double firstUnsafeSum = 0x1p127;
constexpr std::uint64_t midpointWindow = 0x1fff'fff8;  // what a Single lacks, less 3 bits
constexpr std::uint64_t midpointBits = 0x1000'0000;

inline bool nearSingleMidpoint(std::uint64_t sumBits) {
    return ((sumBits + 4) & midpointWindow) == midpointBits;
}

inline bool safeMagnitude(double sum) {
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(sum) & magnitudeBits;
    return (magnitude >= smallestSafeMagnitude) & (magnitude < firstUnsafeMagnitude);
}

// The double evaluation of a row (step 1) and its gate (step 6): the band, and in rows that can
// overflow also every sum of magnitude 2^127 or more.
template <bool checkMagnitudes>
struct DoubleGate {
    double loTerm;
    double ifHarmonic;
    double lower;
    double upper;

    double sum(Single ifFrequency) const { return loTerm + ifHarmonic * double(ifFrequency); }
    bool opens(double sum) const {
        const bool inBand = (sum >= lower) & (sum <= upper);
        if constexpr (checkMagnitudes) return inBand | !(std::fabs(sum) < firstUnsafeSum);
        return inBand;
    }
};

// The float evaluation of a row and its gate (steps 7 to 11).
struct FloatGate {
    float loTerm;
    float ifHarmonic;
    float lower;
    float upper;

    float sum(Single ifFrequency) const { return loTerm + ifHarmonic * ifFrequency; }
    bool opens(float sum) const { return (sum >= lower) & (sum <= upper); }
};

// The float gate of one row of a pass (PassGate): the same sum and test as FloatGate's, with the
// product M·IF formed once for every row.
struct TermGate {
    float loTerm;
    float lower;
    float upper;

    float sum(float ifTerm) const { return loTerm + ifTerm; }
    bool opens(float sum) const { return (sum >= lower) & (sum <= upper); }
};

// The row at `loIndex` of a pass, whose test each variant runs in its own stretch test; the first
// row that a variant's test lets through ends its pass kernel.
inline TermGate termGate(const PassGate& gate, std::size_t loIndex) {
    return {gate.loHarmonic * gate.loFrequencies[loIndex], gate.lower, gate.upper};
}

// The next Single below `value`, which is not minus infinity.
inline Single singleBelow(Single value) {
    if (value == 0) return -std::numeric_limits<Single>::denorm_min();
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return std::bit_cast<Single>(value > 0 ? bits - 1 : bits + 1);
}

// The largest Single at or below a - b, found from the double difference and its exact rounding
// error (the two-sum of a and -b).
inline Single singleAtOrBelow(double a, double b) {
    const double difference = a - b;
    const double aPart = difference + b;
    const double error = (a - aPart) + (-b - (difference - aPart));
    const auto nearest = static_cast<Single>(difference);
    const bool above = double(nearest) > difference || (double(nearest) == difference && error < 0);
    return above ? singleBelow(nearest) : nearest;
}

constexpr double floatBoundScale = 0x1.0000000000004p-24;  // 2^-24, raised by 2^-50
constexpr double subnormalFloor = 0x1p-149;
constexpr double mostFloatMagnitude = 0x1p126;

// The float gate of a row whose double sums run from `first` to `last`, or nothing where the row
// is to take the double gate alone: where a float could overflow, or where the bound is not
// small against the band. It is small when 2B is at most the band's width (the products let
// through beside the band are then no more than those inside it, which are hits and cost far
// more to list), or when every sum of the row lies more than 2B from the band (none is let
// through: a float sum errs by less than B, and the double ones at the ends by far less).
inline std::optional<FloatGate> floatGate(const RowRequest& row, double loTerm, double ifHarmonic,
                                          double first, double last) {
    const double largestIfTerm = std::max(std::fabs(ifHarmonic * row.ifFrequencies[row.begin]),
                                          std::fabs(ifHarmonic * row.ifFrequencies[row.end - 1]));
    const double magnitudes = std::fabs(loTerm) + largestIfTerm;
    if (!(magnitudes < mostFloatMagnitude)) return std::nullopt;
    const double bound = magnitudes * floatBoundScale + subnormalFloor;
    const double rfLower = row.rfLower, rfUpper = row.rfUpper;
    const bool narrowBound = 2 * bound <= rfUpper - rfLower;
    const bool farFromBand =
        std::max(first, last) < rfLower - 2 * bound || std::min(first, last) > rfUpper + 2 * bound;
    if (!narrowBound && !farFromBand) return std::nullopt;
    return FloatGate{row.loHarmonic * row.loFrequency, row.ifHarmonic,
                     singleAtOrBelow(rfLower, bound), -singleAtOrBelow(-rfUpper, bound)};
}

}  // namespace

// Steps 8 to 11 for the rows of a pass at once. A is taken as the largest |N·LO| of the rows, at
// one end of their LO values, which run one way, so every row's own bound is at most this B and
// the edges formed from it hold for each row (step 9 needs no more of B than that it bounds the
// row's error); A + P < 2^126 holds for each row as well (step 11). A row whose float sums all
// lie outside the edges therefore holds no hit and no overflow. Only a bound narrow against the
// band is taken, as floatGate takes one: a wider one would let through rows better gated alone.
std::optional<PassGate> passGate(const PassRows& rows, float* ifTerms) {
    const double loHarmonic = rows.loHarmonic, ifHarmonic = rows.ifHarmonic;
    const double largestLoTerm =
        std::max(std::fabs(loHarmonic * rows.loFrequencies[rows.loBegin]),
                 std::fabs(loHarmonic * rows.loFrequencies[rows.loEnd - 1]));
    const double largestIfTerm =
        std::max(std::fabs(ifHarmonic * rows.ifFrequencies[0]),
                 std::fabs(ifHarmonic * rows.ifFrequencies[rows.ifCount - 1]));
    const double magnitudes = largestLoTerm + largestIfTerm;
    if (!(magnitudes < mostFloatMagnitude)) return std::nullopt;
    const double bound = magnitudes * floatBoundScale + subnormalFloor;
    const double rfLower = rows.rfLower, rfUpper = rows.rfUpper;
    if (!(2 * bound <= rfUpper - rfLower)) return std::nullopt;
    for (std::size_t k = 0; k < rows.ifCount; ++k) {
        ifTerms[k] = rows.ifHarmonic * rows.ifFrequencies[k];
    }
    return PassGate{rows.loFrequencies,
                    rows.loHarmonic,
                    ifTerms,
                    rows.ifCount,
                    singleAtOrBelow(rfLower, bound),
                    -singleAtOrBelow(-rfUpper, bound)};
}

namespace {

constexpr std::size_t chunkLength = 64;

// Whether any product of a run of `count` IF values passes `gate`: one vector compare and mask per
// lane group, OR-ed together, and nothing stored.
template <class Gate>
[[gnu::always_inline]] inline bool anyOpens(const Gate& gate, const Single* ifFrequencies,
                                            std::size_t count) {
    unsigned open = 0;
    for (std::size_t k = 0; k < count; ++k) open |= gate.opens(gate.sum(ifFrequencies[k]));
    return open != 0;
}

// A chunk whose every product is a hit that the double sum decides (no hazard, a safe magnitude,
// its Single inside the band): stores them all in one vector pass and says so. Otherwise it has
// stored as many, for the caller to overwrite.
template <bool checkMagnitudes>
[[gnu::always_inline]] inline bool storeIfAllHits(const RowRequest& row,
                                                  const DoubleGate<checkMagnitudes>& exact,
                                                  std::size_t base, std::size_t count,
                                                  RowHit* hits) {
    unsigned allHits = 1;
    for (std::size_t k = 0; k < count; ++k) {
        const double sum = exact.sum(row.ifFrequencies[base + k]);
        const auto rf = static_cast<Single>(sum);
        // Bitwise on purpose: no branch in the vector loop.
        const bool decided = !nearSingleMidpoint(std::bit_cast<std::uint64_t>(sum));
        const bool safe = safeMagnitude(sum);
        allHits &= decided & safe & (row.rfLower < rf) & (row.rfUpper > rf);
        hits[k] = {static_cast<std::uint32_t>(base + k), rf};
    }
    return allHits != 0;
}

// The chunks of IF positions [start, end) of a row.
template <class Gate, bool checkMagnitudes>
[[gnu::always_inline]] inline RowScan scanStretch(const RowRequest& row, const Gate& gate,
                                                  const DoubleGate<checkMagnitudes>& exact,
                                                  std::size_t start, std::size_t end, RowHit* hits,
                                                  std::size_t capacity) {
    std::size_t hitCount = 0;
    for (std::size_t base = start; base < end; base += chunkLength) {
        const Single* chunk = row.ifFrequencies + base;
        const std::size_t count = std::min(chunkLength, end - base);
        if (count == chunkLength ? !anyOpens(gate, chunk, chunkLength)
                                 : !anyOpens(gate, chunk, count)) {
            continue;
        }
        if (capacity - hitCount >= count &&
            storeIfAllHits(row, exact, base, count, hits + hitCount)) {
            hitCount += count;
            continue;
        }
        for (std::size_t i = base; i < base + count; ++i) {
            const double sum = exact.sum(row.ifFrequencies[i]);
            if (!exact.opens(sum)) continue;
            Single rf;
            if (nearSingleMidpoint(std::bit_cast<std::uint64_t>(sum)) || !safeMagnitude(sum)) {
                rf = mixingProduct(row.loFrequency, row.loHarmonic, row.ifFrequencies[i],
                                   row.ifHarmonic);
                if (!std::isfinite(rf)) return {hitCount, i, RowStop::overflow};
            } else {
                rf = static_cast<Single>(sum);
            }
            if (!(row.rfLower < rf && row.rfUpper > rf)) continue;
            if (hitCount == capacity) return {hitCount, i, RowStop::full};
            hits[hitCount++] = {static_cast<std::uint32_t>(i), rf};
        }
    }
    return {hitCount, end, RowStop::end};
}

constexpr std::size_t stretchLength = 64 * chunkLength;

// The test of a whole stretch against the float gate, which decides most of a search: each
// variant's own, called once a stretch. They evaluate the float sums as FloatGate::sum does (the
// product, then the sum, unfused) and test them as FloatGate::opens does (ordered compares, false
// for NaN), so every variant lets through exactly the same stretches.
using FloatStretchTest = bool (*)(const FloatGate& gate, const Single* ifFrequencies,
                                  std::size_t count);

#if !defined(__aarch64__)
// The compiler's vector loop for the baseline (SSE2 on x86-64).
bool floatStretchPortable(const FloatGate& gate, const Single* ifFrequencies, std::size_t count) {
    return anyOpens(gate, ifFrequencies, count);
}

std::size_t firstOpenRowPortable(const PassGate& gate, std::size_t loBegin, std::size_t loEnd) {
    std::size_t loIndex = loBegin;
    while (loIndex < loEnd && !anyOpens(termGate(gate, loIndex), gate.ifTerms, gate.ifCount)) {
        ++loIndex;
    }
    return loIndex;
}
#endif

// Scans a row with `gate` a stretch at a time, each first whole (most of a search opens nothing),
// then chunk by chunk, and every chunk it opens either as hits throughout or one by one through
// the double gate, the hazard test and the exact path. A scan that stops early for want of room
// has tested at most one stretch in vain.
template <FloatStretchTest floatStretchOpens, class Gate, bool checkMagnitudes>
[[gnu::always_inline]] inline RowScan scanRowWith(const RowRequest& row, const Gate& gate,
                                                  const DoubleGate<checkMagnitudes>& exact,
                                                  RowHit* hits, std::size_t capacity) {
    std::size_t hitCount = 0;
    for (std::size_t start = row.begin; start < row.end; start += stretchLength) {
        const std::size_t stretchEnd = std::min(row.end, start + stretchLength);
        const Single* stretch = row.ifFrequencies + start;
        bool opens;
        if constexpr (std::is_same_v<Gate, FloatGate>) {
            opens = floatStretchOpens(gate, stretch, stretchEnd - start);
        } else {
            opens = anyOpens(gate, stretch, stretchEnd - start);
        }
        if (!opens) continue;
        const RowScan scan =
            scanStretch(row, gate, exact, start, stretchEnd, hits + hitCount, capacity - hitCount);
        hitCount += scan.hitCount;
        if (scan.stop != RowStop::end) return {hitCount, scan.stopIndex, scan.stop};
    }
    return {hitCount, row.end, RowStop::end};
}

// Every product of the row by the exact path: for rows too short to fill a vector.
inline RowScan scanRowExactly(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    std::size_t hitCount = 0;
    for (std::size_t i = row.begin; i < row.end; ++i) {
        const Single rf =
            (mixingProduct(row.loFrequency, row.loHarmonic, row.ifFrequencies[i], row.ifHarmonic));
        if (!std::isfinite(rf)) return {hitCount, i, RowStop::overflow};
        if (!(row.rfLower < rf && row.rfUpper > rf)) continue;
        if (hitCount == capacity) return {hitCount, i, RowStop::full};
        hits[hitCount++] = {static_cast<std::uint32_t>(i), rf};
    }
    return {hitCount, row.end, RowStop::end};
}

constexpr std::size_t shortRowLength = 4;

// The IF values run one way, so the double sums of a row do too and lie between those at its two
// ends: when both ends are below 2^127 in magnitude, so is every sum between, and no product of
// the row can overflow.
template <FloatStretchTest floatStretchOpens>
[[gnu::always_inline]] inline RowScan scanRow(const RowRequest& row, RowHit* hits,
                                              std::size_t capacity) {
    if (row.end - row.begin < shortRowLength) return scanRowExactly(row, hits, capacity);
    const double loTerm = double(row.loFrequency) * double(row.loHarmonic);
    const double ifHarmonic = row.ifHarmonic;
    const DoubleGate<false> exact{loTerm, ifHarmonic, row.rfLower, row.rfUpper};
    const double first = exact.sum(row.ifFrequencies[row.begin]);
    const double last = exact.sum(row.ifFrequencies[row.end - 1]);
    if (const std::optional<FloatGate> gate = floatGate(row, loTerm, ifHarmonic, first, last)) {
        return scanRowWith<floatStretchOpens>(row, *gate, exact, hits, capacity);
    }
    if (std::fabs(first) < firstUnsafeSum && std::fabs(last) < firstUnsafeSum) {
        return scanRowWith<floatStretchOpens>(row, exact, exact, hits, capacity);
    }
    const DoubleGate<true> guarded{loTerm, ifHarmonic, row.rfLower, row.rfUpper};
    return scanRowWith<floatStretchOpens>(row, guarded, guarded, hits, capacity);
}

#if defined(__x86_64__)

RowScan scanRowPortable(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    return scanRow<floatStretchPortable>(row, hits, capacity);
}

// AVX2 has no mask registers: each compare gives a vector of lane masks, OR-ed into one of four
// vector accumulators, four vectors of 8 an iteration; the last partial vector is loaded masked
// (the lanes beyond the stretch read nothing) and its compares masked to its lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 floatSum256(const FloatGate& gate,
                                                                      __m256 ifFrequencies) {
    return _mm256_add_ps(_mm256_set1_ps(gate.loTerm),
                         _mm256_mul_ps(_mm256_set1_ps(gate.ifHarmonic), ifFrequencies));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256 floatSum256(const TermGate& gate,
                                                                      __m256 ifTerms) {
    return _mm256_add_ps(_mm256_set1_ps(gate.loTerm), ifTerms);
}

template <class Gate>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 floatLanesOpen256(const Gate& gate,
                                                                            __m256 values) {
    const __m256 sum = floatSum256(gate, values);
    return _mm256_and_ps(_mm256_cmp_ps(sum, _mm256_set1_ps(gate.lower), _CMP_GE_OQ),
                         _mm256_cmp_ps(sum, _mm256_set1_ps(gate.upper), _CMP_LE_OQ));
}

template <class Gate>
[[gnu::target("avx2"), gnu::always_inline]] inline bool stretchOpensAvx2(const Gate& gate,
                                                                         const float* ifFrequencies,
                                                                         std::size_t count) {
    constexpr std::size_t lanes = 8;
    __m256 open0 = _mm256_setzero_ps(), open1 = open0, open2 = open0, open3 = open0;
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        const Single* f = ifFrequencies + i;
        open0 = _mm256_or_ps(open0, floatLanesOpen256(gate, _mm256_loadu_ps(f)));
        open1 = _mm256_or_ps(open1, floatLanesOpen256(gate, _mm256_loadu_ps(f + lanes)));
        open2 = _mm256_or_ps(open2, floatLanesOpen256(gate, _mm256_loadu_ps(f + 2 * lanes)));
        open3 = _mm256_or_ps(open3, floatLanesOpen256(gate, _mm256_loadu_ps(f + 3 * lanes)));
    }
    for (; i + lanes <= count; i += lanes) {
        open0 = _mm256_or_ps(open0, floatLanesOpen256(gate, _mm256_loadu_ps(ifFrequencies + i)));
    }
    if (i < count) {
        const __m256i used = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count - i)),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 open = floatLanesOpen256(gate, _mm256_maskload_ps(ifFrequencies + i, used));
        open1 = _mm256_or_ps(open1, _mm256_and_ps(open, _mm256_castsi256_ps(used)));
    }
    const __m256 open = _mm256_or_ps(_mm256_or_ps(open0, open1), _mm256_or_ps(open2, open3));
    return _mm256_movemask_ps(open) != 0;
}

[[gnu::target("avx2")]] bool floatStretchAvx2(const FloatGate& gate, const Single* ifFrequencies,
                                              std::size_t count) {
    return stretchOpensAvx2(gate, ifFrequencies, count);
}

[[gnu::target("avx2")]] std::size_t firstOpenRowAvx2(const PassGate& gate, std::size_t loBegin,
                                                     std::size_t loEnd) {
    std::size_t loIndex = loBegin;
    while (loIndex < loEnd &&
           !stretchOpensAvx2(termGate(gate, loIndex), gate.ifTerms, gate.ifCount)) {
        ++loIndex;
    }
    return loIndex;
}

// AVX-512: each compare gives a mask, OR-ed as a mask into one of four accumulators, four vectors
// of 16 an iteration; the tail is loaded masked and compared within its mask.
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl"), gnu::always_inline]] inline __m512 floatSum512(
    const FloatGate& gate, __m512 ifFrequencies) {
    return _mm512_add_ps(_mm512_set1_ps(gate.loTerm),
                         _mm512_mul_ps(_mm512_set1_ps(gate.ifHarmonic), ifFrequencies));
}

[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl"), gnu::always_inline]] inline __m512 floatSum512(
    const TermGate& gate, __m512 ifTerms) {
    return _mm512_add_ps(_mm512_set1_ps(gate.loTerm), ifTerms);
}

template <class Gate>
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl"), gnu::always_inline]] inline __mmask16
floatLanesOpen512(const Gate& gate, __m512 values, __mmask16 lanes) {
    const __m512 sum = floatSum512(gate, values);
    const __mmask16 above =
        _mm512_mask_cmp_ps_mask(lanes, sum, _mm512_set1_ps(gate.lower), _CMP_GE_OQ);
    return _mm512_mask_cmp_ps_mask(above, sum, _mm512_set1_ps(gate.upper), _CMP_LE_OQ);
}

template <class Gate>
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl"), gnu::always_inline]] inline bool
stretchOpensAvx512(const Gate& gate, const float* ifFrequencies, std::size_t count) {
    constexpr std::size_t lanes = 16;
    constexpr __mmask16 all = 0xffff;
    __mmask16 open0 = 0, open1 = 0, open2 = 0, open3 = 0;
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        const Single* f = ifFrequencies + i;
        open0 = _kor_mask16(open0, floatLanesOpen512(gate, _mm512_loadu_ps(f), all));
        open1 = _kor_mask16(open1, floatLanesOpen512(gate, _mm512_loadu_ps(f + lanes), all));
        open2 = _kor_mask16(open2, floatLanesOpen512(gate, _mm512_loadu_ps(f + 2 * lanes), all));
        open3 = _kor_mask16(open3, floatLanesOpen512(gate, _mm512_loadu_ps(f + 3 * lanes), all));
    }
    for (; i < count; i += lanes) {
        const std::size_t left = std::min(lanes, count - i);
        const auto used = static_cast<__mmask16>((1u << left) - 1);
        open0 = _kor_mask16(
            open0, floatLanesOpen512(gate, _mm512_maskz_loadu_ps(used, ifFrequencies + i), used));
    }
    return _kor_mask16(_kor_mask16(open0, open1), _kor_mask16(open2, open3)) != 0;
}

[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl")]] bool floatStretchAvx512(
    const FloatGate& gate, const Single* ifFrequencies, std::size_t count) {
    return stretchOpensAvx512(gate, ifFrequencies, count);
}

[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl")]] std::size_t firstOpenRowAvx512(
    const PassGate& gate, std::size_t loBegin, std::size_t loEnd) {
    std::size_t loIndex = loBegin;
    while (loIndex < loEnd &&
           !stretchOpensAvx512(termGate(gate, loIndex), gate.ifTerms, gate.ifCount)) {
        ++loIndex;
    }
    return loIndex;
}

[[gnu::target("avx2")]] RowScan scanRowAvx2(const RowRequest& row, RowHit* hits,
                                            std::size_t capacity) {
    return scanRow<floatStretchAvx2>(row, hits, capacity);
}

[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl")]] RowScan scanRowAvx512(const RowRequest& row,
                                                                            RowHit* hits,
                                                                            std::size_t capacity) {
    return scanRow<floatStretchAvx512>(row, hits, capacity);
}

std::span<const KernelVariant> variantTable() {
    __builtin_cpu_init();
    static const KernelVariant variants[] = {
        {"sse2", scanRowPortable, true, firstOpenRowPortable},
        {"avx2", scanRowAvx2, __builtin_cpu_supports("avx2") != 0, firstOpenRowAvx2},
        {"avx512", scanRowAvx512,
         __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"),
         firstOpenRowAvx512},
    };
    return variants;
}

#elif defined(__aarch64__)

// NEON, aarch64's baseline: compares give vectors of lane masks, OR-ed into four accumulators,
// four vectors of 4 an iteration; the last few values take the portable test.
inline float32x4_t floatSumNeon(const FloatGate& gate, float32x4_t ifFrequencies) {
    return vaddq_f32(vdupq_n_f32(gate.loTerm),
                     vmulq_f32(vdupq_n_f32(gate.ifHarmonic), ifFrequencies));
}

inline float32x4_t floatSumNeon(const TermGate& gate, float32x4_t ifTerms) {
    return vaddq_f32(vdupq_n_f32(gate.loTerm), ifTerms);
}

template <class Gate>
inline uint32x4_t floatLanesOpenNeon(const Gate& gate, float32x4_t values) {
    const float32x4_t sum = floatSumNeon(gate, values);
    return vandq_u32(vcgeq_f32(sum, vdupq_n_f32(gate.lower)),
                     vcleq_f32(sum, vdupq_n_f32(gate.upper)));
}

template <class Gate>
[[gnu::always_inline]] inline bool stretchOpensNeon(const Gate& gate, const float* ifFrequencies,
                                                    std::size_t count) {
    constexpr std::size_t lanes = 4;
    uint32x4_t open0 = vdupq_n_u32(0), open1 = open0, open2 = open0, open3 = open0;
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        const Single* f = ifFrequencies + i;
        open0 = vorrq_u32(open0, floatLanesOpenNeon(gate, vld1q_f32(f)));
        open1 = vorrq_u32(open1, floatLanesOpenNeon(gate, vld1q_f32(f + lanes)));
        open2 = vorrq_u32(open2, floatLanesOpenNeon(gate, vld1q_f32(f + 2 * lanes)));
        open3 = vorrq_u32(open3, floatLanesOpenNeon(gate, vld1q_f32(f + 3 * lanes)));
    }
    for (; i + lanes <= count; i += lanes) {
        open0 = vorrq_u32(open0, floatLanesOpenNeon(gate, vld1q_f32(ifFrequencies + i)));
    }
    const uint32x4_t open = vorrq_u32(vorrq_u32(open0, open1), vorrq_u32(open2, open3));
    return vmaxvq_u32(open) != 0 || anyOpens(gate, ifFrequencies + i, count - i);
}

bool floatStretchNeon(const FloatGate& gate, const Single* ifFrequencies, std::size_t count) {
    return stretchOpensNeon(gate, ifFrequencies, count);
}

std::size_t firstOpenRowNeon(const PassGate& gate, std::size_t loBegin, std::size_t loEnd) {
    std::size_t loIndex = loBegin;
    while (loIndex < loEnd &&
           !stretchOpensNeon(termGate(gate, loIndex), gate.ifTerms, gate.ifCount)) {
        ++loIndex;
    }
    return loIndex;
}

RowScan scanRowPortable(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    return scanRow<floatStretchNeon>(row, hits, capacity);
}

// On aarch64 the one variant is NEON's, the baseline's vector unit.
std::span<const KernelVariant> variantTable() {
    static const KernelVariant variants[] = {{"portable", scanRowPortable, true, firstOpenRowNeon}};
    return variants;
}

#else

RowScan scanRowPortable(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    return scanRow<floatStretchPortable>(row, hits, capacity);
}

// Elsewhere the compiler vectorises the portable loop for the target's baseline vector unit.
std::span<const KernelVariant> variantTable() {
    static const KernelVariant variants[] = {
        {"portable", scanRowPortable, true, firstOpenRowPortable}};
    return variants;
}

#endif

}  // namespace

std::span<const KernelVariant> kernelVariants() { return variantTable(); }

const KernelVariant& bestKernelVariant() {
    static const KernelVariant& best = [&]() -> const KernelVariant& {
        const std::span<const KernelVariant> variants = kernelVariants();
        const auto widest = std::find_if(variants.rbegin(), variants.rend(),
                                         [](const KernelVariant& v) { return v.runsHere; });
        return *widest;
    }();
    return best;
}

}  // namespace sweep
