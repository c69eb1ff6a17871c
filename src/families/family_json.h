// The families as JSON, for a program to read: the table's families, each an object whose keys
// are the table's column names and whose values are its cells, numbers as numbers and an empty
// cell as null; beside them the results file's name.
#pragma once

#include <ostream>
#include <string_view>

#include "families/analysis.h"
#include "families/number_style.h"

namespace families {

// {"file": NAME, "families": [{"N": 1, "M": 1, "hits": 3, ...}, ...]}, a family a line, ended
// by LF.
void writeFamilyJson(std::ostream& out, std::string_view fileName, const FamilyAnalysis& analysis,
                     Digits digits);

}  // namespace families
