// The picture of a plan's answer: the planner's exact figures rounded to double here and only
// here, its zones with their edges' texts and closing spurs as the zones' table prints them, and
// each spur's regions with its worst level after the filter.
#pragma once

#include <optional>
#include <string_view>

#include "plan/exact.h"
#include "plan/plan.h"
#include "plan/zones.h"
#include "plan_chart/plan_picture.h"

namespace plan_chart {

// `planName` opens the title (the plan file's name, or what stands for it).
PlanPicture pictureOf(const plan::Plan& plan, const plan::PlanAnswer& answer,
                      std::string_view planName, const std::optional<plan::Exact>& slice);

}  // namespace plan_chart
