#include "sweep_command/search_families.h"

#include "sweep/hit_recorder.h"
#include "sweep/sweep.h"

namespace sweep_command {

namespace {

// The hit as the chart's reader hands it on, with the Singles' exact values and no texts: the
// table shows the shortest digits of each Single, which the file's 16-digit texts read back as,
// and those texts order and compare as the Singles do.
families::Hit chartHit(const sweep::SweepState& hit) {
    return {{hit.ifHarmonic, {}},
            {hit.loHarmonic, {}},
            {hit.ifFrequency, {}},
            {hit.loFrequency, {}},
            {hit.rfFrequency, {}}};
}

// Every hit to a reading, at the sweep's pace, and into the store while it has room; once it is
// full the store is emptied and takes no more.
class ReadingFeed final : public sweep::HitRecorder {
public:
    ReadingFeed(families::HitSink& sink, SweepPacing& pacing, std::vector<sweep::SweepState>* store,
                std::size_t mostStored)
        : sink_(sink), pacing_(pacing), store_(store), mostStored_(mostStored) {}

    void recordHit(const sweep::SweepState& hit) override {
        sink_.take(chartHit(hit));
        pacing_.hitsRecorded(1);
        if (!store_) return;
        if (store_->size() < mostStored_) {
            store_->push_back(hit);
        } else {
            store_->clear();
            store_ = nullptr;
        }
    }
    void rowsSwept(std::uint64_t rows) override { pacing_.rowsSwept(rows); }
    void checkpoint(Checkpoint where) override { pacing_.checkpoint(where); }

    bool storedAll() const { return store_ != nullptr; }

private:
    families::HitSink& sink_;
    SweepPacing& pacing_;
    std::vector<sweep::SweepState>* store_;
    std::size_t mostStored_;
};

}  // namespace

std::optional<core::FatalError> HitReadings::read(const sweep::SweepPlan& plan,
                                                  families::FamilyReadings& readings) {
    const std::optional<core::FatalError> ending = sweepInto(plan, readings.survey(), true);
    readings.startAnalysis();
    families::SecondReading second = readings.secondReading();
    sweptTwice_ = !keptAll_;
    if (sweptTwice_) {
        (void)sweepInto(plan, second, false);  // the same hits, and the same ending
    } else {
        for (const sweep::SweepState& hit : kept_) second.take(chartHit(hit));
    }
    return ending;
}

std::optional<core::FatalError> HitReadings::sweepInto(const sweep::SweepPlan& plan,
                                                       families::HitSink& sink, bool keep) {
    kept_.clear();
    SweepPacing pacing(plan, output_, machine_);
    ReadingFeed feed(sink, pacing, keep ? &kept_ : nullptr, mostKept_);
    sweep::SweepState state;
    std::optional<core::FatalError> ending;
    try {
        sweep::runSweep(plan, state, feed, {.usableCpus = usableCpus_, .decideRowsFromEnds = true});
    } catch (const core::FatalError& failure) {
        ending = failure;
    }
    keptAll_ = feed.storedAll();
    return ending;
}

}  // namespace sweep_command
