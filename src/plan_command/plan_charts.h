// The plan's chart as file outputs: the SVG, with the slice at --at's IF beside the plane, and
// the interactive page, from the picture of the plan's answer.
#pragma once

#include <ostream>

#include "plan_command/outputs.h"

namespace plan_command {

void writeSvgChart(std::ostream& out, const PlanRun& run);
void writePageChart(std::ostream& out, const PlanRun& run);

}  // namespace plan_command
