/*
 * Turns a plan and its computed answer into the doubles and texts the chart is drawn from.
 * pictureOf fills in the title and ranges first, then one entry per band, then puts the spurs
 * under their bands, and last adds the zones that are shown. The bands must be in place before the
 * spurs, because a spur finds its band by index. The worst level of a spur is chosen among exact
 * values and rounded only afterwards.
 */
#include "plan_chart/answer_picture.h"

#include <algorithm>

#include "plan/spurs.h"

namespace plan_chart {

namespace {

using plan::toDouble;

std::string decimal(const plan::Exact& value) {
    return plan::decimalText(value, plan::Rounding::nearest);
}

// A band's name goes before its RF range only where several bands have to be told apart; a single
// band is described without it.
std::string titleOf(const plan::Plan& plan, std::string_view planName) {
    std::string title(planName);
    title += plan.conversion == plan::Conversion::up ? ": up-conversion" : ": down-conversion";
    for (const plan::Band& band : plan.bands) {
        title += ", ";
        if (plan.bands.size() > 1) title += band.name + " ";
        title += "RF " + decimal(band.from) + " to " + decimal(band.to) + " MHz " +
                 (band.injection == plan::Injection::low ? "low side" : "high side");
    }
    return title + ", IF " + decimal(plan.intermediateFrom) + " to " +
           decimal(plan.intermediateTo) + " MHz";
}

PlanBandPicture bandOf(const plan::Band& band) {
    PlanBandPicture picture;
    picture.name = band.name;
    picture.injection = band.injection == plan::Injection::low ? "low" : "high";
    picture.centreFrom = toDouble(band.from);
    picture.centreTo = toDouble(band.to);
    const auto [low, high] = plan::passbandOf(band);
    picture.passbandLow = toDouble(low);
    picture.passbandHigh = toDouble(high);
    picture.channelHalfWidth = toDouble(plan::channelHalfWidth(band));
    return picture;
}

PlanSpurPicture spurOf(const plan::Spur& spur) {
    PlanSpurPicture picture;
    picture.n = spur.n;
    picture.m = spur.m;
    picture.name = plan::nameText(spur.name);
    picture.frequency = {toDouble(spur.frequency.centre), toDouble(spur.frequency.intermediate),
                         toDouble(spur.frequency.constant)};
    picture.halfWidth = toDouble(spur.halfWidth);
    // Points into the spur's own regions, so nothing exact is copied; it stays null until the
    // first region has been seen.
    const plan::Exact* worst = nullptr;
    for (const plan::Region& region : spur.regions) {
        if (!worst || region.worstAfter > *worst) worst = &region.worstAfter;
        auto& polygon = picture.regions.emplace_back();
        for (const plan::Point& p : region.polygon) {
            polygon.push_back({toDouble(p.intermediate), toDouble(p.centre)});
        }
    }
    // With regions at -70 and -62 the picture gets -62; a spur without regions falls back on its
    // own level.
    picture.level = worst ? toDouble(*worst) : toDouble(spur.level);
    return picture;
}

}  // namespace

PlanPicture pictureOf(const plan::Plan& plan, const plan::PlanAnswer& answer,
                      std::string_view planName, const std::optional<plan::Exact>& slice) {
    PlanPicture picture;
    picture.title = titleOf(plan, planName);
    picture.conversion = plan.conversion == plan::Conversion::up ? "up" : "down";
    picture.criterion = plan.criterion == plan::Criterion::band ? "band" : "channel";
    picture.intermediateFrom = toDouble(plan.intermediateFrom);
    picture.intermediateTo = toDouble(plan.intermediateTo);
    for (const plan::Band& band : plan.bands) picture.bands.push_back(bandOf(band));
    for (const plan::Spur& spur : answer.spurs) {
        // The index is not checked here: spur.band must count the plan's bands in their order,
        // which the loop above keeps.
        picture.bands[spur.band].spurs.push_back(spurOf(spur));
    }
    // As the zones' table prints them, rounded inward where nine decimals do not hold an edge,
    // so that no strip is wider than its zone.
    for (const plan::Zone& zone : answer.zones) {
        if (!plan::isShown(zone)) continue;
        const plan::Exact from = plan::shownFrom(zone), to = plan::shownTo(zone);
        // Numbers and texts both come from the same rounded edges, so a strip and its labels
        // agree.
        picture.zones.push_back({toDouble(from), toDouble(to), decimal(from), decimal(to),
                                 plan::closingText(plan, answer, zone.closedBelow),
                                 plan::closingText(plan, answer, zone.closedAbove)});
    }
    if (slice) picture.slice = toDouble(*slice);
    return picture;
}

}  // namespace plan_chart
