// The family table spurchart prints, and spursweep with it: one TAB-separated line per kept
// family in the order the file first lists it, under a header line, each line ended by LF. Its
// columns and cells are one table, which the JSON of the families is written from too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "families/analysis.h"
#include "families/number_style.h"

namespace families {

// The columns' names: N, M, hits, LO from, LO to, IF from, IF to, RF from, RF to, order,
// nearest, at LO, at IF, and level when a spur table is given.
std::vector<std::string_view> familyColumns(const FamilyAnalysis& analysis);

// The cells of each kept family, one a column, each a number's text; a cell without a value is
// empty.
std::vector<std::vector<std::string>> familyCells(const FamilyAnalysis& analysis, Digits digits);

std::string familyTable(const FamilyAnalysis& analysis, Digits digits);

}  // namespace families
