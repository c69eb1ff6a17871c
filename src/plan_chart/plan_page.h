// The plan's interactive page: one self-contained HTML file (nothing fetched from elsewhere)
// holding the chart's SVG with a slice panel for every band, the regions and frequency lines the
// program computed, and the script and style that name, move the slice and hide.
#pragma once

#include <ostream>
#include <string_view>

#include "plan_chart/plan_picture.h"

namespace plan_chart {

void writePlanPage(std::ostream& out, const PlanPicture& picture);

// The page's script and style sheet, built from plan_page.js and plan_page.css beside this file.
extern const std::string_view planPageScript;
extern const std::string_view planPageStyle;

}  // namespace plan_chart
