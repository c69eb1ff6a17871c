// The measurement reference for the sweep's speed: a hand-written AVX-512 loop over the same rows
// as a search (N, M and LO fixed, IF running up its values), forming every product N·LO + M·IF in
// float and testing it against the band, with nothing of the sweep's exactness: four vectors an
// iteration, a mask accumulator each, OR-ed as masks, and the tail as one masked vector. Run as a
// whole process with a search's nine answers, it prints how many rows have a product in the band.
// It measures; it tests nothing.
#include <immintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sweep/sweep_plan.h"
#include "sweep/sweep_records.h"

namespace {

constexpr std::size_t lanes = 16;

struct Band {
    __m512 loTerm, ifHarmonic, lower, upper;
};

// The lanes of `used` whose product lies in the band.
[[gnu::target("avx512f"), gnu::always_inline]] inline __mmask16 inBand(const Band& band,
                                                                       __m512 ifFrequencies,
                                                                       __mmask16 used) {
    const __m512 rf = _mm512_fmadd_ps(band.ifHarmonic, ifFrequencies, band.loTerm);
    const __mmask16 above = _mm512_mask_cmp_ps_mask(used, rf, band.lower, _CMP_GT_OQ);
    return _mm512_mask_cmp_ps_mask(above, rf, band.upper, _CMP_LT_OQ);
}

// Whether any product LO·N + M·IF of the row lies strictly inside (lower, upper).
[[gnu::target("avx512f")]] bool rowOpens(const float* ifFrequencies, std::size_t count,
                                         float loTerm, float ifHarmonic, float lower, float upper) {
    const Band band{_mm512_set1_ps(loTerm), _mm512_set1_ps(ifHarmonic), _mm512_set1_ps(lower),
                    _mm512_set1_ps(upper)};
    const __mmask16 all = 0xffff;
    __mmask16 open0 = 0, open1 = 0, open2 = 0, open3 = 0;
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        open0 = _kor_mask16(open0, inBand(band, _mm512_loadu_ps(ifFrequencies + i), all));
        open1 = _kor_mask16(open1, inBand(band, _mm512_loadu_ps(ifFrequencies + i + lanes), all));
        open2 =
            _kor_mask16(open2, inBand(band, _mm512_loadu_ps(ifFrequencies + i + 2 * lanes), all));
        open3 =
            _kor_mask16(open3, inBand(band, _mm512_loadu_ps(ifFrequencies + i + 3 * lanes), all));
    }
    for (; i < count; i += lanes) {
        const std::size_t left = count - i < lanes ? count - i : lanes;
        const auto used = static_cast<__mmask16>((1u << left) - 1);
        open0 =
            _kor_mask16(open0, inBand(band, _mm512_maskz_loadu_ps(used, ifFrequencies + i), used));
    }
    return (open0 | open1 | open2 | open3) != 0;
}

float number(const char* text) { return std::strtof(text, nullptr); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr, "usage: float_loop_bench RF1 RF2 LO1 LO2 IF1 IF2 N M STEP\n");
        return 2;
    }
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f")) {
        std::fprintf(stderr, "float_loop_bench: this processor has no AVX-512\n");
        return 1;
    }
    const sweep::SearchParameters p{number(argv[1]), number(argv[2]), number(argv[3]),
                                    number(argv[4]), number(argv[5]), number(argv[6]),
                                    number(argv[7]), number(argv[8]), number(argv[9])};
    const std::vector<float> ifs =
        sweep::frequencySequence(p.ifLower, p.ifUpper, p.frequencyStep).values;
    const std::vector<float> los =
        sweep::frequencySequence(p.loLower, p.loUpper, p.frequencyStep).values;
    std::uint64_t rowsOpen = 0, rows = 0;
    for (float n = -p.maxLoHarmonics; n != p.maxLoHarmonics; n += 1) {
        for (float m = -p.maxIfHarmonics; m != p.maxIfHarmonics; m += 1) {
            for (const float lo : los) {
                rowsOpen += rowOpens(ifs.data(), ifs.size(), n * lo, m, p.rfLower, p.rfUpper);
                ++rows;
            }
        }
    }
    std::printf("%llu of %llu rows of %zu products open\n",
                static_cast<unsigned long long>(rowsOpen), static_cast<unsigned long long>(rows),
                ifs.size());
}
