// The families' index by (N, M): pairs of doubles, equal as doubles compare, so that -0 and +0
// are one key; 4 bytes a slot into the summary's own families.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "families/key_index.h"

namespace families {

struct HarmonicPair {
    double first = 0;
    double second = 0;
    friend bool operator==(const HarmonicPair&, const HarmonicPair&) = default;
};

// One multiplication after another: the high bits of the second product depend on every bit of
// both doubles, whose low bits are all 0 for small harmonics.
struct HarmonicPairHash {
    std::uint64_t operator()(const HarmonicPair& key) const {
        assert(!std::isnan(key.first) && !std::isnan(key.second));
        constexpr std::uint64_t golden = 0x9e3779b97f4a7c15;  // 2^64 divided by the golden ratio
        const auto first = std::bit_cast<std::uint64_t>(key.first + 0.0);  // -0 + 0 is +0
        const auto second = std::bit_cast<std::uint64_t>(key.second + 0.0);
        return ((first * golden) ^ second) * golden;
    }
};

class PairIndex : public KeyIndex<HarmonicPair, HarmonicPairHash> {
public:
    using Pair = HarmonicPair;
};

}  // namespace families
