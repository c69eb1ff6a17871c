#include "chart/survey.h"

#include <functional>

namespace chart {

void Survey::take(const Hit& hit) {
    summary_.take(hit);
    const double lo = hit.loFrequency.value, intermediate = hit.ifFrequency.value;
    if (!anyHit_ || lo != lastLo_) {
        los_.insert(lo);
        lastLo_ = lo;
        anyHit_ = true;
    }
    intermediates_.insert(intermediate);
    if (isWanted(hit.loHarmonic.value, hit.ifHarmonic.value)) {
        wantedRf_.try_emplace(TuningState{lo, intermediate}, hit.rfFrequency.value);
    }
}

std::optional<double> Survey::wantedRfAt(double lo, double intermediate) const {
    const auto found = wantedRf_.find(TuningState{lo, intermediate});
    if (found == wantedRf_.end()) return std::nullopt;
    return found->second;
}

std::size_t Survey::StateHash::operator()(const TuningState& state) const {
    const std::hash<double> hash;
    return hash(state.lo) * 1000003 ^ hash(state.intermediate);
}

}  // namespace chart
