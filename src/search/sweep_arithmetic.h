// The three right-hand sides of the sweep under the Single rule, shared by the sequential sweep
// and the exact path of the fast one: the mixing product, a running-sum step and a harmonic
// count step, each evaluated with a 64-bit significand.
#pragma once

#include "textio/single.h"

namespace search {

using textio::Extended;
using textio::Single;

// N·LO + M·IF before its store. Both products of two Singles are exact in a 64-bit significand;
// their sum is rounded once to 64 bits here and once more to 24 bits by the store. On x86-64 long
// double arithmetic runs on the x87 unit, which has no fused multiply-add to contract this into.
inline Extended mixingProduct(Single loFrequency, Single loHarmonic, Single ifFrequency,
                              Single ifHarmonic) {
    return Extended(loFrequency) * loHarmonic + Extended(ifFrequency) * ifHarmonic;
}

// A sum of two Singles rounded to 64 bits and then to 24 equals the sum rounded once to 24, since
// 64 >= 2 * 24 + 2; so the compiler may, and does, use a Single addition for this.
inline Extended nextFrequency(Single frequency, Single step) { return Extended(frequency) + step; }

// The harmonic stores: 0 - max and count + 1 stay within the Single range, because max is a
// finite Single and the largest Single plus 1 rounds back to the largest Single.
inline Single storeHarmonic(Extended value) { return static_cast<Single>(value); }

}  // namespace search
