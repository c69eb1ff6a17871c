// What the families of a results file mean for the plan: each one's order |N| + |M|, its level
// from the mixer's spur table, whether the filters keep it, and how near it comes to the wanted
// product and where. The second reading, after the survey, hands every hit on with its distance
// to the wanted at the same LO and IF, to the table's nearest column and to whatever else is
// built from the hits (the charts, the CSV); readings.h runs both readings. Hits can come from a
// file or straight from a sweep.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "families/levels.h"
#include "families/survey.h"

namespace families {

struct AnalysisOptions {
    std::optional<double> maxOrder;      // keep the families of order at most this
    const LevelTable* levels = nullptr;  // the mixer's spur table, when given
    std::optional<double> below;         // keep the families at or above this level, in dBc
};

// The tuning state at which a family comes nearest to the wanted product.
struct Approach {
    double distance = 0;  // |RF − RF of the wanted|, MHz
    double lo = 0;
    double intermediate = 0;
    PackedText loText;  // the file's texts of that LO and IF
    PackedText intermediateText;
};

// A family's level, or none, read as an optional is: a difference of the spur table's finite
// levels is never a NaN, so a NaN stands for none in 8 bytes in place of an optional's 16.
class OptionalLevel {
public:
    OptionalLevel& operator=(double level) {
        assert(!std::isnan(level));
        level_ = level;
        return *this;
    }
    explicit operator bool() const { return !std::isnan(level_); }
    double operator*() const {
        assert(*this);
        return level_;
    }

private:
    double level_ = std::numeric_limits<double>::quiet_NaN();
};

// The nearest approach, or none, read as an optional is: the LO of a tuning state, as a file
// or a sweep gives it, is a finite number, so a NaN LO stands for none in the approach's own
// bytes, without the 8 an optional's flag and padding add.
class OptionalApproach {
public:
    OptionalApproach() { approach_.lo = std::numeric_limits<double>::quiet_NaN(); }
    OptionalApproach& operator=(const Approach& approach) {
        assert(!std::isnan(approach.lo));
        approach_ = approach;
        return *this;
    }
    explicit operator bool() const { return has_value(); }
    bool has_value() const { return !std::isnan(approach_.lo); }
    const Approach& operator*() const {
        assert(has_value());
        return approach_;
    }
    const Approach* operator->() const { return &**this; }

private:
    Approach approach_;
};

// One for each of what may be hundreds of thousands of families: the 8-byte fields first and
// the two flags together last, so that only the flags' field is padded.
struct FamilyFacts {
    double order = 0;
    // In dB relative to the wanted's own cell of the spur table (the wanted is 0); as the
    // table gives it where the table has no cell for the wanted.
    OptionalLevel level;
    // Over the tuning states at which the wanted is a hit too; none for the wanted itself and
    // for a family that shares no tuning state with it.
    OptionalApproach nearest;
    // The hits of the second reading at those tuning states; none for the wanted itself.
    std::uint64_t sharedHits = 0;
    bool wanted = false;
    bool kept = true;  // by the order and level filters; the wanted always
};

// A hit of the second reading with what the analysis knows of it.
struct AnalysedHit {
    int family = -1;  // its index in the survey's summary
    bool kept = true;
    const Hit& hit;
    // RF − the wanted's RF at the same LO and IF, where the wanted is a hit; never for the
    // wanted's own hits.
    std::optional<double> delta;
};

class AnalysedHitSink {
public:
    virtual ~AnalysedHitSink() = default;
    virtual void take(const AnalysedHit& hit) = 0;
};

class FamilyAnalysis {
public:
    // The orders, levels and filters are settled at once; the nearest approaches as the second
    // reading goes.
    FamilyAnalysis(const Survey& survey, const AnalysisOptions& options);

    // A hit of the second reading, with what the analysis knows of it; nothing for a hit of no
    // family the survey met.
    std::optional<AnalysedHit> take(const Hit& hit);

    // Whether the second reading met the same hits of the same families as the survey: false for
    // a file that changed between the readings.
    bool matchesSurvey() const;

    const Survey& survey() const { return survey_; }
    const FamilySummary& summary() const { return survey_.summary(); }
    const AnalysisOptions& options() const { return options_; }
    const std::vector<FamilyFacts>& facts() const { return facts_; }
    int wantedFamily() const { return wantedFamily_; }
    std::size_t keptCount() const;
    // The kept families other than the wanted, strongest first: by level (highest first, those
    // without a level after) when a spur table is given, then by order, then in file order.
    std::vector<int> keptByStrength() const;
    // The kept spur that comes nearest to the wanted; of equally near ones the lowest order,
    // then the strongest level (one without a level after), then the first in file order.
    std::optional<int> nearestFamily() const;

private:
    int familyOf(const Hit& hit);
    void approach(int family, const Hit& hit, double distance);

    const Survey& survey_;
    AnalysisOptions options_;
    std::vector<FamilyFacts> facts_;
    std::vector<std::uint64_t> secondHits_;  // of each family, in the second reading
    std::uint64_t strayHits_ = 0;            // of no family the survey met
    int wantedFamily_ = -1;
    int lastFamily_ = -1;
};

}  // namespace families
