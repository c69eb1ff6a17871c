/*
 * Works out the per-band tuning figures that the spur regions and slices are computed from.
 */
#include "plan/plan.h"

namespace plan {

int loSign(const Band& band) { return band.injection == Injection::low ? -1 : 1; }

Exact channelHalfWidth(const Band& band) { return band.bandwidth / 2 + band.guard; }

// Tuned from 100 to 200 with bandwidth 10 and guard 1, half is 6 and the passband 94 to 206.
std::pair<Exact, Exact> passbandOf(const Band& band) {
    const Exact half = channelHalfWidth(band);
    return {band.from - half, band.to + half};
}

Box boxOf(const Plan& plan, const Band& band) {
    return {plan.intermediateFrom, plan.intermediateTo, band.from, band.to};
}

}  // namespace plan
