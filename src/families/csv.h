// Every hit of the kept families as a line of comma-separated values, for a spreadsheet or a
// data frame: a header line, then N, M, order, LO, IF, RF, the level when a spur table is given,
// and the distance to the wanted product at the same LO and IF; LF line ends.
#pragma once

#include <ostream>
#include <string>

#include "families/analysis.h"
#include "families/number_style.h"

namespace families {

class CsvWriter : public AnalysedHitSink {
public:
    // Writes the header line at once.
    CsvWriter(std::ostream& out, const FamilyAnalysis& analysis, Digits digits);
    void take(const AnalysedHit& hit) override;

private:
    std::ostream& out_;
    const FamilyAnalysis& analysis_;
    Digits digits_;
    std::string line_;
};

}  // namespace families
