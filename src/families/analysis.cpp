/*
 * Judges each family the survey found and measures how near its hits come to the wanted product.
 * The constructor settles order, level and filter verdict from the survey; take() then gets each
 * hit of a second reading and fills in nearest approaches and shared hit counts. The per-family
 * vectors are indexed as the survey's summary is. matchesSurvey() and nearestFamily() tell the
 * full story only after the last hit, while keptCount() and keptByStrength() rest on the
 * constructor's work alone.
 */
#include "families/analysis.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace families {

namespace {

double singleOf(double value) { return static_cast<float>(value); }

}  // namespace

FamilyAnalysis::FamilyAnalysis(const Survey& survey, const AnalysisOptions& options)
    : survey_(survey), options_(options) {
    const FamilyList& families = survey.summary().families();
    facts_.resize(families.size());
    secondHits_.resize(families.size());
    const Product wanted = survey.wanted();
    // With -10 in the wanted's cell and -65 in a family's, the family's level is -65 - (-10) =
    // -55, and it is this difference that `below` is compared with.
    const double reference =
        options.levels ? options.levels->levelOf(wanted.n, wanted.m).value_or(0) : 0;
    for (std::size_t i = 0; i < families.size(); ++i) {
        const Family& family = families[i];
        FamilyFacts& facts = facts_[i];
        facts.order = std::abs(family.n) + std::abs(family.m);
        if (options.levels) {
            if (const auto level = options.levels->levelOf(family.n, family.m)) {
                facts.level = *level - reference;
            }
        }
        facts.wanted = survey.isWanted(family.n, family.m);
        // Stays -1 when no family of the survey is the wanted.
        if (facts.wanted) wantedFamily_ = static_cast<int>(i);
        const bool lowOrder = !options.maxOrder || facts.order <= *options.maxOrder;
        // A family the table gives no level may be strong: it stays.
        const bool strong = !options.below || !facts.level || *facts.level >= *options.below;
        // With a maxOrder of 5 and a `below` of -70, a family of order 4 at -80 is dropped, while
        // one of order 4 without a level stays.
        facts.kept = facts.wanted || (lowOrder && strong);
    }
}

int FamilyAnalysis::familyOf(const Hit& hit) {
    const FamilyList& families = survey_.summary().families();
    const double n = hit.loHarmonic.value, m = hit.ifHarmonic.value;
    // The last answer is tried before the lookup. A failed lookup leaves -1, which must be tested
    // first, as it is no index.
    if (lastFamily_ < 0 || families[lastFamily_].n != n || families[lastFamily_].m != m) {
        lastFamily_ = survey_.summary().indexOf(n, m);
    }
    return lastFamily_;
}

std::optional<AnalysedHit> FamilyAnalysis::take(const Hit& hit) {
    const int family = familyOf(hit);
    if (family < 0) {
        // Counted so that matchesSurvey() turns false.
        ++strayHits_;
        return std::nullopt;
    }
    ++secondHits_[family];
    std::optional<double> delta;
    if (family != wantedFamily_) {
        if (const auto wantedRf =
                survey_.wantedRfAt(hit.loFrequency.value, hit.ifFrequency.value)) {
            // The file's 16 digits name a Single, not the double they read as; the difference
            // of two Singles is exact in a double.
            delta = singleOf(hit.rfFrequency.value) - singleOf(*wantedRf);
            approach(family, hit, std::abs(*delta));
            ++facts_[family].sharedHits;
        }
    }
    // The result refers to `hit` and does not copy it, so it must be used while the caller's hit
    // lives. Hits of dropped families are returned too, marked as not kept.
    return AnalysedHit{family, facts_[family].kept, hit, delta};
}

// Strictly nearer only: the first of equal approaches in file order stays.
void FamilyAnalysis::approach(int family, const Hit& hit, double distance) {
    OptionalApproach& nearest = facts_[family].nearest;
    if (nearest && nearest->distance <= distance) return;
    nearest = Approach{distance, hit.loFrequency.value, hit.ifFrequency.value,
                       PackedText(hit.loFrequency.text), PackedText(hit.ifFrequency.text)};
}

bool FamilyAnalysis::matchesSurvey() const {
    const FamilyList& families = survey_.summary().families();
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (secondHits_[i] != families[i].hits) return false;
    }
    return strayHits_ == 0;
}

std::size_t FamilyAnalysis::keptCount() const {
    return static_cast<std::size_t>(
        std::count_if(facts_.begin(), facts_.end(), [](const FamilyFacts& f) { return f.kept; }));
}

std::vector<int> FamilyAnalysis::keptByStrength() const {
    std::vector<int> kept;
    for (int i = 0; i < static_cast<int>(facts_.size()); ++i) {
        if (facts_[i].kept && !facts_[i].wanted) kept.push_back(i);
    }
    // Negating the level puts the highest first: -40 and -60 become 40 and 60. The index makes
    // each key distinct, so the unstable std::sort still gives one fixed order.
    const auto strength = [&](int i) {
        const FamilyFacts& f = facts_[i];
        // Lower sorts first: a level (the higher the earlier), then order, then file order.
        return std::make_tuple(f.level ? 0 : 1, f.level ? -*f.level : 0.0, f.order, i);
    };
    std::sort(kept.begin(), kept.end(), [&](int a, int b) { return strength(a) < strength(b); });
    return kept;
}

std::optional<int> FamilyAnalysis::nearestFamily() const {
    // Reads `nearest` unchecked, so it may be called only for families that passed the test in the
    // loop below.
    const auto rank = [&](int i) {
        const FamilyFacts& f = facts_[i];
        // Lower ranks first: nearer, then a lower order, then a level (the higher the earlier).
        return std::make_tuple(f.nearest->distance, f.order, f.level ? 0 : 1,
                               f.level ? -*f.level : 0.0);
    };
    std::optional<int> nearest;
    for (int i = 0; i < static_cast<int>(facts_.size()); ++i) {
        const FamilyFacts& f = facts_[i];
        if (!f.kept || !f.nearest) continue;
        if (!nearest || rank(i) < rank(*nearest)) nearest = i;  // equals: the first stays
    }
    return nearest;
}

}  // namespace families
