// The families' index by (N, M): pairs of doubles, equal as doubles compare, so that -0 and +0
// are one key; 4 bytes a slot into the summary's own families.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>

#include "families/key_bits.h"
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
        return ((keyBitsOf(key.first) * goldenMultiplier) ^ keyBitsOf(key.second)) *
               goldenMultiplier;
    }
};

class PairIndex : public KeyIndex<HarmonicPair, HarmonicPairHash> {
public:
    using Pair = HarmonicPair;
};

}  // namespace families
