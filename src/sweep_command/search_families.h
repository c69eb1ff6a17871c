// A search's spur families as spurchart finds them in its results file, from the hits straight
// from the sweep: read twice, since a spur may come before the wanted in sweep order, first into
// the chart's survey and then into its analysis. The first reading's hits are kept for the
// second up to a bound; a search with more is swept again, which gives the same hits in the same
// order, so memory stays bounded. No number text is formed for a hit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/fatal_error.h"
#include "families/analysis.h"
#include "families/survey.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_records.h"
#include "sweep_command/search_run.h"

namespace sweep_command {

// The survey of one search and, after its first reading, the analysis built on it.
class SearchFamilies {
public:
    SearchFamilies(families::Product wanted, const families::AnalysisOptions& options)
        : survey_(wanted), options_(options) {}
    SearchFamilies(const SearchFamilies&) = delete;
    SearchFamilies& operator=(const SearchFamilies&) = delete;

    families::Survey& survey() { return survey_; }
    // Once the survey has taken every hit; the second reading goes to it.
    families::FamilyAnalysis& startAnalysis() {
        analysis_ = std::make_unique<families::FamilyAnalysis>(survey_, options_);
        return *analysis_;
    }
    const families::FamilyAnalysis& analysis() const { return *analysis_; }

private:
    families::Survey survey_;
    families::AnalysisOptions options_;
    std::unique_ptr<families::FamilyAnalysis> analysis_;
};

class HitReadings {
public:
    // 2^20 hits of 20 bytes: 20 MB at most, where their results file would be about 70 MB.
    static constexpr std::size_t hitsKeptUnlessTold = std::size_t{1} << 20;

    HitReadings(RunOutput& output, SearchMachine& machine, unsigned usableCpus,
                std::size_t hitsKeptAtMost = hitsKeptUnlessTold)
        : output_(output), machine_(machine), usableCpus_(usableCpus), mostKept_(hitsKeptAtMost) {}

    // Both readings of the search of `plan`, which ends: the survey of `families`, then its
    // analysis. A failure that ends the sweep (an overflow) ends both readings at the same hit
    // and is returned; a termination asked for passes on.
    std::optional<core::FatalError> read(const sweep::SweepPlan& plan, SearchFamilies& families);

    // Whether the last search was swept twice, having had more hits than are kept.
    bool sweptTwice() const { return sweptTwice_; }

private:
    std::optional<core::FatalError> sweepInto(const sweep::SweepPlan& plan, families::HitSink& sink,
                                              bool keep);

    RunOutput& output_;
    SearchMachine& machine_;
    unsigned usableCpus_;
    std::size_t mostKept_;
    std::vector<sweep::SweepState> kept_;  // its memory stays for the next search of a scan
    bool keptAll_ = false;
    bool sweptTwice_ = false;
};

}  // namespace sweep_command
