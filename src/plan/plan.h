// A frequency plan as the planner takes it: a mixer, its harmonic and order limits, a range of
// candidate IFs, and a list of bands, each a tuned channel with its LO side, its spur table,
// filter and limit. Owns the model's shape and the few figures every part of the planner reads
// from it: the LO's side as a sign, the passband, the channel's half extent, the plane's box.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plan/exact.h"

namespace plan {

// Up: IF in, RF out (the wanted is LO + IF or LO − IF); down: RF in, IF out (RF − LO or LO − RF).
enum class Conversion { up, down };
// Low: the LO below the channel, LO = RF − IF; high: above it, LO = RF + IF.
enum class Injection { low, high };
// Where a spur counts: in the band's passband at some tuning state, or in the wanted channel
// at the same tuning state.
enum class Criterion { band, channel };

// A mixer's spur table: the level in dBc of a product by |N| (the LO's harmonic) and |M| (the
// IF's, or for a down-converter the RF's), as its data sheet gives it.
using SpurTable = std::map<std::pair<int, int>, Exact>;

struct RejectionPoint {
    Exact frequency;  // MHz
    Exact rejection;  // dB
};
// A filter's rejection against frequency: linear between its points, which run in strictly
// increasing frequency, and its end values beyond them; at least one point.
using Rejection = std::vector<RejectionPoint>;

// One tuned channel of a plan; several share the plan's IF.
struct Band {
    std::string name;
    Exact from, to;   // the channel centre's tuning range, MHz
    Exact bandwidth;  // the channel's, MHz
    Exact guard;      // on either side of the channel, MHz
    Injection injection = Injection::low;
    std::optional<SpurTable> levels;  // none: every spur 0 dBc
    std::optional<Exact> limit;       // dBc; a spur at or below it does not count
    std::optional<Rejection> filter;  // RF filter (a preselector when down); only with a limit
};

struct Plan {
    Conversion conversion = Conversion::up;
    Criterion criterion = Criterion::band;
    Exact intermediateFrom, intermediateTo;  // the candidate IFs, MHz
    Exact intermediateBandwidth;             // MHz
    int loHarmonics = 1, ifHarmonics = 1, maxOrder = 1;
    std::vector<Band> bands;
};

// The LO as the channel centre plus this times the IF: −1 low side, +1 high side.
int loSign(const Band& band);

// Half of the wanted channel's extent: bandwidth/2 + guard.
Exact channelHalfWidth(const Band& band);

// The open passband: from − bandwidth/2 − guard to to + bandwidth/2 + guard.
std::pair<Exact, Exact> passbandOf(const Band& band);

// The plane of a band's tuning states: IF across, channel centre up, both ends included.
struct Box {
    Exact intermediateFrom, intermediateTo, centreFrom, centreTo;
};

Box boxOf(const Plan& plan, const Band& band);

}  // namespace plan
