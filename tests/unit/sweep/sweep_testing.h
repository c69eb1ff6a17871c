// Recorders and searches the sweep's tests share: hits recorded or counted, a band that holds
// every product, and a search swept as the program sweeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sweep/hit_recorder.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_records.h"

namespace testing_support {

struct RecordingListing : sweep::HitRecorder {
    std::vector<sweep::SweepState> hits;
    void recordHit(const sweep::SweepState& hit) override { hits.push_back(hit); }
};

// Counts hits and stops the sweep once it has seen more than `limit`.
struct CountingListing : sweep::HitRecorder {
    struct LimitReached {};
    explicit CountingListing(std::uint64_t hitLimit) : limit(hitLimit) {}
    void recordHit(const sweep::SweepState&) override {
        if (++count > limit) throw LimitReached{};
    }
    std::uint64_t limit;
    std::uint64_t count = 0;
};

inline const std::optional<std::string> noReason;

// A band edge beyond every product of the searches that use it.
inline constexpr core::Single everything = 1e30f;

inline sweep::SearchParameters allInclusive(sweep::SearchParameters parameters) {
    parameters.rfLower = -everything;
    parameters.rfUpper = everything;
    return parameters;
}

// As the program sweeps: the plan, then the sweep it drives.
inline void plannedSweep(const sweep::SearchParameters& parameters, sweep::SweepState& state,
                         sweep::HitRecorder& listing) {
    sweep::runSweep(sweep::SweepPlan(parameters), state, listing);
}

inline std::optional<std::string> endlessReasonOf(const sweep::SearchParameters& parameters) {
    return sweep::SweepPlan(parameters).endlessReason();
}

}  // namespace testing_support
