#include "search/sweep_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "search/sweep_arithmetic.h"

namespace search {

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
//    rounding; likewise s > rfUpper. The vector loop therefore only gates each sum by
//    rfLower <= s <= rfUpper, and by |s| >= 2^127 in rows that can overflow; the few products
//    through the gate get the hazard test, and the exact path where it fires, one by one.
//
// Fused multiply-add cannot change the result either: fma(M, IF, N·LO) rounds M·IF + N·LO once,
// and M·IF is exact, so it is the rounded sum of the unfused evaluation. The file is built with
// -ffp-contract=off all the same.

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
    return magnitude >= smallestSafeMagnitude && magnitude < firstUnsafeMagnitude;
}

constexpr std::size_t chunkLength = 64;

// The vector loop: one gate byte per product (step 6), and whether any is open.
template <bool checkMagnitudes>
[[gnu::always_inline]] inline std::uint8_t gateChunk(const Single* ifFrequencies, std::size_t count,
                                                     double loTerm, double ifHarmonic,
                                                     double rfLower, double rfUpper,
                                                     std::uint8_t* gates) {
    std::uint8_t any = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double sum = loTerm + ifHarmonic * double(ifFrequencies[k]);
        bool open = (sum >= rfLower) & (sum <= rfUpper);
        if constexpr (checkMagnitudes) open = open | !(std::fabs(sum) < firstUnsafeSum);
        gates[k] = static_cast<std::uint8_t>(open);
        any = any | gates[k];
    }
    return any;
}

template <bool checkMagnitudes>
[[gnu::always_inline]] inline RowScan scanRowWith(const RowRequest& row, double loTerm,
                                                  double ifHarmonic, RowHit* hits,
                                                  std::size_t capacity) {
    alignas(16) std::uint8_t gates[chunkLength];
    std::size_t hitCount = 0;
    for (std::size_t base = row.begin; base < row.end; base += chunkLength) {
        const std::size_t count = std::min(chunkLength, row.end - base);
        if (!gateChunk<checkMagnitudes>(row.ifFrequencies + base, count, loTerm, ifHarmonic,
                                        row.rfLower, row.rfUpper, gates)) {
            continue;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (!gates[k]) continue;
            const std::size_t i = base + k;
            const double sum = loTerm + ifHarmonic * double(row.ifFrequencies[i]);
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
            hits[hitCount++] = {i, rf};
        }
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
        hits[hitCount++] = {i, rf};
    }
    return {hitCount, row.end, RowStop::end};
}

constexpr std::size_t shortRowLength = 4;

// The IF values run one way, so the double sums of a row do too and lie between those at its two
// ends: when both ends are below 2^127 in magnitude, so is every sum between, and no product of
// the row can overflow.
[[gnu::always_inline]] inline RowScan scanRow(const RowRequest& row, RowHit* hits,
                                              std::size_t capacity) {
    if (row.end - row.begin < shortRowLength) return scanRowExactly(row, hits, capacity);
    const double loTerm = double(row.loFrequency) * double(row.loHarmonic);
    const double ifHarmonic = row.ifHarmonic;
    const double first = loTerm + ifHarmonic * double(row.ifFrequencies[row.begin]);
    const double last = loTerm + ifHarmonic * double(row.ifFrequencies[row.end - 1]);
    if (std::fabs(first) < firstUnsafeSum && std::fabs(last) < firstUnsafeSum) {
        return scanRowWith<false>(row, loTerm, ifHarmonic, hits, capacity);
    }
    return scanRowWith<true>(row, loTerm, ifHarmonic, hits, capacity);
}

RowScan scanRowPortable(const RowRequest& row, RowHit* hits, std::size_t capacity) {
    return scanRow(row, hits, capacity);
}

[[gnu::target("avx2")]] RowScan scanRowAvx2(const RowRequest& row, RowHit* hits,
                                            std::size_t capacity) {
    return scanRow(row, hits, capacity);
}

[[gnu::target("avx512f,avx512bw,avx512dq,avx512vl")]] RowScan scanRowAvx512(const RowRequest& row,
                                                                            RowHit* hits,
                                                                            std::size_t capacity) {
    return scanRow(row, hits, capacity);
}

const KernelVariant* variantTable() {
    __builtin_cpu_init();
    static const KernelVariant variants[] = {
        {"sse2", scanRowPortable, true},
        {"avx2", scanRowAvx2, __builtin_cpu_supports("avx2") != 0},
        {"avx512", scanRowAvx512,
         __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")},
    };
    return variants;
}

constexpr std::size_t variantCount = 3;

}  // namespace

std::span<const KernelVariant> kernelVariants() { return {variantTable(), variantCount}; }

RowKernel bestRowKernel() {
    static const RowKernel best = [] {
        const std::span<const KernelVariant> variants = kernelVariants();
        const auto widest = std::find_if(variants.rbegin(), variants.rend(),
                                         [](const KernelVariant& v) { return v.runsHere; });
        return widest->kernel;
    }();
    return best;
}

}  // namespace search
