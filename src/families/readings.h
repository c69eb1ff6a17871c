// The one owner of the two readings a family table and the charts need, since a spur may come
// before the wanted: the survey first, then the analysis settled from it, whose hits go on to
// whatever else is built from them (the charts, the CSV) for that reading alone. Hits can come
// from a file or straight from a sweep.
#pragma once

#include <memory>
#include <vector>

#include "families/analysis.h"
#include "families/results_reader.h"
#include "families/survey.h"

namespace families {

// The second reading's sink: each hit to the analysis, then, with what it knows of the hit, to
// each of the sinks, in order. The sinks outlive it; nothing keeps them once it is gone.
class SecondReading final : public HitSink {
public:
    SecondReading(FamilyAnalysis& analysis, std::vector<AnalysedHitSink*> sinks)
        : analysis_(analysis), sinks_(std::move(sinks)) {}
    void take(const Hit& hit) override;

private:
    FamilyAnalysis& analysis_;
    std::vector<AnalysedHitSink*> sinks_;
};

class FamilyReadings {
public:
    FamilyReadings(Product wanted, const AnalysisOptions& options)
        : survey_(wanted), options_(options) {}
    FamilyReadings(const FamilyReadings&) = delete;
    FamilyReadings& operator=(const FamilyReadings&) = delete;

    // The first reading's sink.
    HitSink& survey() { return survey_; }
    // Once the survey has taken every hit: the analysis, its orders, levels and filters settled,
    // for what is built between the readings (the charts' layout).
    const FamilyAnalysis& startAnalysis();
    // The second reading's sink, after startAnalysis; `sinks` take part in this reading only.
    SecondReading secondReading(std::vector<AnalysedHitSink*> sinks = {});

    bool analysing() const { return analysis_ != nullptr; }
    // After startAnalysis.
    const FamilyAnalysis& analysis() const { return *analysis_; }

private:
    Survey survey_;
    AnalysisOptions options_;
    std::unique_ptr<FamilyAnalysis> analysis_;
};

}  // namespace families
