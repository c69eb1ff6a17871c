// Plans for the planner's tests, built from decimals as a plan file writes them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"

namespace plan_testing {

inline plan::Exact exact(std::string_view decimal) {
    return std::get<plan::Exact>(plan::decimalOf(decimal));
}

// One band named rf, no levels, limit or filter.
inline plan::Plan planOf(plan::Conversion conversion, plan::Injection injection,
                         std::string_view rfFrom, std::string_view rfTo, std::string_view ifFrom,
                         std::string_view ifTo, int harmonics, int maxOrder) {
    plan::Plan plan;
    plan.conversion = conversion;
    plan.intermediateFrom = exact(ifFrom);
    plan.intermediateTo = exact(ifTo);
    plan.loHarmonics = plan.ifHarmonics = harmonics;
    plan.maxOrder = maxOrder;
    plan::Band band;
    band.name = "rf";
    band.from = exact(rfFrom);
    band.to = exact(rfTo);
    band.injection = injection;
    plan.bands.push_back(band);
    return plan;
}

// The 2.4 GHz plan: RF 2400 to 2483.5, low-side up-conversion, IF 50 to 500, harmonics and
// order 5, no bandwidth.
inline plan::Plan plan24() {
    return planOf(plan::Conversion::up, plan::Injection::low, "2400", "2483.5", "50", "500", 5, 5);
}

// A band of a plan of several: no levels, limit or filter.
inline plan::Band bandOf(std::string name, plan::Injection injection, std::string_view from,
                         std::string_view to) {
    plan::Band band;
    band.name = std::move(name);
    band.from = exact(from);
    band.to = exact(to);
    band.injection = injection;
    return band;
}

// The plan with these bands in place of its own.
inline plan::Plan withBands(plan::Plan plan, std::vector<plan::Band> bands) {
    plan.bands = std::move(bands);
    return plan;
}

inline plan::Rejection rejectionOf(
    std::initializer_list<std::pair<const char*, const char*>> points) {
    plan::Rejection filter;
    for (const auto& [f, r] : points) filter.push_back({exact(f), exact(r)});
    return filter;
}

}  // namespace plan_testing
