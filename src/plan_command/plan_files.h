// The plan's answer as files for a spreadsheet or a notebook: CSV, a line per zone and a line per
// region of a spur; and JSON, the plan, its bands, its zones and its spurs with their regions
// (the manual lists the fields). Numbers as the zones print them: exact with at most nine
// decimals, otherwise to 1 Hz (the zones inward, a region's IFs outward).
#pragma once

#include <ostream>

#include "plan_command/outputs.h"

namespace plan_command {

void writeCsv(std::ostream& out, const PlanRun& run);
void writeJson(std::ostream& out, const PlanRun& run);

}  // namespace plan_command
