// The arithmetic every frequency and counter of a search obeys: values are IEEE binary32,
// right-hand sides are evaluated with a 64-bit significand and rounded once when stored.
#pragma once

#include <cmath>
#include <limits>

#include "core/extended.h"
#include "core/fatal_error.h"
#include "core/request_sites.h"

namespace core {

using Single = float;

static_assert(std::numeric_limits<Single>::is_iec559 && std::numeric_limits<Single>::digits == 24,
              "Single must be IEEE 754 binary32");

// Rounds to the nearest Single, ties to even, as a store does. A value that rounds beyond the
// largest finite Single (magnitude 2^128 - 2^103 or more) is an overflow at `site`.
inline Single storeSingle(Extended value, Site site) {
    const Single stored = roundToSingle(value);
    if (!std::isfinite(stored)) fail(ErrorNumber::overflow, site);
    return stored;
}

// A value binary32 arithmetic has already rounded (a sum of two Singles): an infinity is the
// overflow.
inline Single storeSingle(Single rounded, Site site) {
    if (!std::isfinite(rounded)) fail(ErrorNumber::overflow, site);
    return rounded;
}

}  // namespace core
