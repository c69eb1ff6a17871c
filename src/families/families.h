// The spur families of a results file: one per (N, M) in the order the file first lists it,
// each with its hit count and the smallest and largest LO, IF and RF as the file writes them;
// and the product each one is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "families/chunked_store.h"
#include "families/packed_text.h"
#include "families/pair_index.h"
#include "families/results_reader.h"

namespace families {

// The smallest and largest of one column, each kept with the file's own text.
struct Extent {
    double lowValue = 0;
    double highValue = 0;
    PackedText lowText;
    PackedText highText;

    void start(const Number& number);
    void take(const Number& number);
};

struct Family {
    double n = 0;
    double m = 0;
    PackedText nText;
    PackedText mText;
    std::uint64_t hits = 0;
    Extent lo;
    Extent intermediate;
    Extent rf;
};

// In file order; a family keeps its index and its place as more are found.
using FamilyList = ChunkedStore<Family>;

class FamilySummary : public HitSink {
public:
    void take(const Hit& hit) override;

    const FamilyList& families() const { return families_; }
    // The index of the family (N, M) in families(), or -1 when the file has none of it.
    int indexOf(double n, double m) const;
    std::uint64_t hitCount() const { return hitCount_; }

private:
    PairIndex::Pair pairOf(int index) const;

    FamilyList families_;
    PairIndex indexByPair_;  // of families_, by (N, M)
    int lastIndex_ = -1;     // consecutive hits are mostly of one family
    std::uint64_t hitCount_ = 0;
};

// The product a family is, as an engineer writes it: "1·LO + 2·IF", "2·LO − 1·IF", "1·LO",
// "−1·LO + 3·IF", "2·IF"; a term with factor 0 is left out, "0·LO + 0·IF" when both are.
// Factors are the file's texts, "0.5" for ".5"; · is U+00B7 and − U+2212, in UTF-8.
std::string productLabel(std::string_view nText, std::string_view mText);

}  // namespace families
