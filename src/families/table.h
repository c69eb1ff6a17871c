// The family table spurchart prints, and spursweep with it: one TAB-separated line per kept
// family in the order the file first lists it, under a header line, each line ended by LF. Its
// columns and cells are one table, which the JSON of the families is written from too.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "families/analysis.h"
#include "families/number_style.h"

namespace families {

// The columns' names: N, M, hits, LO from, LO to, IF from, IF to, RF from, RF to, order,
// nearest, at LO, at IF, and level when a spur table is given.
std::vector<std::string_view> familyColumns(const FamilyAnalysis& analysis);

// The cells of each kept family in turn, one a column, each a number's text; a cell without a
// value is empty. A row at a time, so that what is written from them need not hold them all.
void forEachFamilyRow(const FamilyAnalysis& analysis, Digits digits,
                      const std::function<void(const std::vector<std::string>&)>& take);

void writeFamilyTable(std::ostream& out, const FamilyAnalysis& analysis, Digits digits);
// The same table as one text, for a writer of whole texts.
std::string familyTable(const FamilyAnalysis& analysis, Digits digits);

}  // namespace families
