/*
 * Gathers a file's families, its distinct LO and IF values and the wanted product's RFs, one hit
 * at a time, then answers RF queries. Runs of hits or queries at one LO reuse a remembered row.
 */
#include "families/survey.h"

namespace families {

void Survey::take(const Hit& hit) {
    summary_.take(hit);
    const double lo = hit.loFrequency.value, intermediate = hit.ifFrequency.value;
    if (!anyHit_ || lo != lastLo_) {
        los_.tryEmplace(lo);
        lastLo_ = lo;
        anyHit_ = true;
    }
    intermediates_.tryEmplace(intermediate);
    if (isWanted(hit.loHarmonic.value, hit.ifHarmonic.value)) {
        if (!lastTaken_ || lo != lastTakenLo_) {
            lastTaken_ = wantedRf_.tryEmplace(lo).first;
            lastTakenLo_ = lo;
        }
        lastTaken_->tryEmplace(intermediate, hit.rfFrequency.value);
    }
}

std::optional<double> Survey::wantedRfAt(double lo, double intermediate) const {
    // A miss is remembered as well: a null row answers later queries at that LO without searching
    // again.
    if (!anyQuery_ || lo != lastQueriedLo_) {
        lastQueried_ = wantedRf_.find(lo);
        lastQueriedLo_ = lo;
        anyQuery_ = true;
    }
    if (!lastQueried_) return std::nullopt;
    const double* rf = lastQueried_->find(intermediate);
    if (!rf) return std::nullopt;
    return *rf;
}

}  // namespace families
