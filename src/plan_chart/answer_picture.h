// The picture of a plan's answer: the planner's exact figures rounded to double here and only
// here, its zones' edges as the exact texts (rounded inward where nine decimals do not hold
// them), and each spur's regions with its worst level after the filter.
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

// A zone's closing spurs as the zones' table writes them: "1,0 1,2", each "NAME:N,M" when the
// plan has several bands.
std::string closingText(const plan::Plan& plan, const plan::PlanAnswer& answer,
                        const std::vector<std::size_t>& spurs);

}  // namespace plan_chart
