/*
 * Gathers hits into families, one for each (N, M), and writes a family's product as a label.
 * FamilySummary::take() finds the hit's family, first by comparing with the last one used, then
 * through the pair index, and adds it when new; then it counts the hit and widens the three
 * extents. The index reads pairs back from families_ through pairOf(), so the two must grow
 * together. productLabel() works on the factors' texts alone.
 */
#include "families/families.h"

namespace families {

// Must come before the first take(): against the initial zeros, a column of positive values would
// keep 0 as its smallest.
void Extent::start(const Number& number) {
    lowValue = highValue = number.value;
    lowText = highText = PackedText(number.text);
}

// Strictly smaller or larger only: the first of equal values stays, and distinct Singles have
// distinct 16-digit texts whose decimal values order as the Singles do.
void Extent::take(const Number& number) {
    if (number.value < lowValue) {
        lowValue = number.value;
        lowText = PackedText(number.text);
    } else if (number.value > highValue) {
        highValue = number.value;
        highText = PackedText(number.text);
    }
}

void FamilySummary::take(const Hit& hit) {
    ++hitCount_;
    const bool sameAsLast = lastIndex_ >= 0 && families_[lastIndex_].n == hit.loHarmonic.value &&
                            families_[lastIndex_].m == hit.ifHarmonic.value;
    if (!sameAsLast) {
        // The index offered is the one the new family will have, so when the pair is added the
        // family must be appended before the next lookup calls pairOf() with it.
        const auto [found, added] = indexByPair_.tryAdd(
            {hit.loHarmonic.value, hit.ifHarmonic.value}, static_cast<int>(families_.size()),
            [this](int index) { return pairOf(index); });
        lastIndex_ = found;
        if (added) {
            Family& family = families_.emplace_back();
            family.n = hit.loHarmonic.value;
            family.m = hit.ifHarmonic.value;
            family.nText = PackedText(hit.loHarmonic.text);
            family.mText = PackedText(hit.ifHarmonic.text);
            // The take() calls below see this same hit again and change nothing; the count starts
            // at 0 and becomes 1 there.
            family.lo.start(hit.loFrequency);
            family.intermediate.start(hit.ifFrequency);
            family.rf.start(hit.rfFrequency);
        }
    }
    Family& family = families_[lastIndex_];
    ++family.hits;
    family.lo.take(hit.loFrequency);
    family.intermediate.take(hit.ifFrequency);
    family.rf.take(hit.rfFrequency);
}

int FamilySummary::indexOf(double n, double m) const {
    return indexByPair_.find({n, m}, [this](int index) { return pairOf(index); });
}

PairIndex::Pair FamilySummary::pairOf(int index) const {
    const Family& family = families_[static_cast<std::size_t>(index)];
    return {family.n, family.m};
}

namespace {

constexpr std::string_view middleDot = "\u00b7";
constexpr std::string_view minusSign = "\u2212";

// True for "0", "-0.00" and an empty text, false for "0.5".
bool isZero(std::string_view text) {
    return text.find_first_not_of("0.-") == std::string_view::npos;
}

// The factor's magnitude as written in a label: a zero before a leading point. Appended rather
// than formed with "0" + text, for which GCC 12 warns of an overlap that cannot happen.
std::string magnitude(std::string_view text) {
    // The sign is left to addTerm(): "-.5" becomes "0.5" here.
    if (text.starts_with('-')) text.remove_prefix(1);
    std::string written = text.starts_with('.') ? "0" : "";
    return written.append(text);
}

}  // namespace

std::string productLabel(std::string_view nText, std::string_view mText) {
    // Needs its own case, as addTerm() skips zero factors and would leave the label empty.
    if (isZero(nText) && isZero(mText)) {
        return std::string("0").append(middleDot).append("LO + 0").append(middleDot).append("IF");
    }
    std::string label;
    const auto addTerm = [&](std::string_view factor, std::string_view name) {
        if (isZero(factor)) return;
        const bool negative = factor.starts_with('-');
        // Only a term that follows another gets a spaced sign: "-.5" and "3" give "−0.5·LO +
        // 3·IF", while "0" and "-1" give "−1·IF".
        if (label.empty()) {
            if (negative) label += minusSign;
        } else {
            label += ' ';
            label += negative ? minusSign : std::string_view("+");
            label += ' ';
        }
        label += magnitude(factor);
        label += middleDot;
        label += name;
    };
    addTerm(nText, "LO");
    addTerm(mText, "IF");
    return label;
}

}  // namespace families
