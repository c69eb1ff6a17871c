// The first reading of a results file: its families, the wanted product's RF at each LO and IF
// where the file lists it, and how many distinct LO and IF values the file holds. Memory follows
// the families and the grid of tuning states, not the length of the file.
#pragma once

#include <cstddef>
#include <optional>

#include "families/families.h"
#include "families/flat_table.h"
#include "families/results_reader.h"

namespace families {

// A product N·LO + M·IF by its harmonics.
struct Product {
    double n = 1;
    double m = 1;
};

class Survey : public HitSink {
public:
    explicit Survey(Product wanted) : wanted_{wanted.n + 0.0, wanted.m + 0.0} {}

    void take(const Hit& hit) override;

    const FamilySummary& summary() const { return summary_; }
    Product wanted() const { return wanted_; }
    bool isWanted(double n, double m) const { return n == wanted_.n && m == wanted_.m; }
    // The wanted product's RF at this LO and IF, when the file lists it as a hit there. Fastest
    // for hits in the file's order, whose LO changes seldom.
    std::optional<double> wantedRfAt(double lo, double intermediate) const;
    std::size_t distinctLoCount() const { return los_.size(); }
    std::size_t distinctIfCount() const { return intermediates_.size(); }

private:
    using RfByIf = FlatTable<double>;

    Product wanted_;
    FamilySummary summary_;
    // By LO, then by IF: a row of one LO is small, and the hits of the wanted, and the queries of
    // the second reading, come an LO row at a time.
    FlatTable<RfByIf> wantedRf_;
    // The rows last taken and queried: an insertion of a new LO moves the rows, and sets the
    // row taken afresh; queries come after the survey, when no row moves any more.
    RfByIf* lastTaken_ = nullptr;
    double lastTakenLo_ = 0;
    mutable double lastQueriedLo_ = 0;
    mutable const RfByIf* lastQueried_ = nullptr;  // none for an LO where the wanted is no hit
    mutable bool anyQuery_ = false;
    FlatTable<NoValue> los_;
    FlatTable<NoValue> intermediates_;
    double lastLo_ = 0;  // consecutive hits mostly share their LO
    bool anyHit_ = false;
};

}  // namespace families
