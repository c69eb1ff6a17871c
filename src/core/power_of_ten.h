// The powers of ten that scale a typed number, 10^0 to 10^306, as 64-bit-significand values:
// exact up to 10^18, beyond that formed from the base-2 logarithm with every step rounded to 64
// bits. A table fixed when the program is built, the same on every processor.
#pragma once

#include "core/extended.h"

namespace core {

inline constexpr int maxExactPowerOfTen = 18;
inline constexpr int largestPowerOfTen = 306;

// 10^k for 0 <= k <= 306.
Extended powerOfTen(int k);

// log2(10) rounded to 64 bits.
inline constexpr Extended log2Of10 = Extended::fromParts(false, 0xd49a'784b'cd1b'8afe, -62);

}  // namespace core
