/*
 * Runs the second reading, passing hits through the analysis to the sinks.
 */
#include "families/readings.h"

#include <cassert>

namespace families {

void SecondReading::take(const Hit& hit) {
    const std::optional<AnalysedHit> analysed = analysis_.take(hit);
    // A hit the analysis gives nothing for reaches no sink.
    if (!analysed) return;
    for (AnalysedHitSink* sink : sinks_) sink->take(*analysed);
}

const FamilyAnalysis& FamilyReadings::startAnalysis() {
    // A second call destroys the earlier analysis, leaving references to it dangling.
    analysis_ = std::make_unique<FamilyAnalysis>(survey_, options_);
    return *analysis_;
}

SecondReading FamilyReadings::secondReading(std::vector<AnalysedHitSink*> sinks) {
    assert(analysis_ != nullptr);
    return SecondReading(*analysis_, std::move(sinks));
}

}  // namespace families
