/*
 * Gathers from each hit the family summary, the distinct LO and IF values and the wanted product's
 * RF per LO and IF, which wantedRfAt then looks up.
 */
#include "chart/survey.h"

namespace chart {

void Survey::take(const Hit& hit) {
    summary_.take(hit);
    const double lo = hit.loFrequency.value, intermediate = hit.ifFrequency.value;
    // anyHit_ lets a first LO of 0 in, as lastLo_ also starts at 0.
    if (!anyHit_ || lo != lastLo_) {
        los_.insert(lo);
        lastLo_ = lo;
        anyHit_ = true;
    }
    intermediates_.insert(intermediate);
    if (isWanted(hit.loHarmonic.value, hit.ifHarmonic.value)) {
        // try_emplace keeps the first RF listed for an LO and IF; a later duplicate changes
        // nothing.
        wantedRf_[lo].try_emplace(intermediate, hit.rfFrequency.value);
    }
}

std::optional<double> Survey::wantedRfAt(double lo, double intermediate) const {
    if (!lastQueried_ || lo != lastQueriedLo_) {
        const auto row = wantedRf_.find(lo);
        if (row == wantedRf_.end()) return std::nullopt;
        lastQueriedLo_ = lo;
        lastQueried_ = &row->second;
    }
    const auto found = lastQueried_->find(intermediate);
    if (found == lastQueried_->end()) return std::nullopt;
    return found->second;
}

}  // namespace chart
