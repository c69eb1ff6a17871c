// What a plan's chart shows, as the planner hands it over: the IF range, each band's channel
// centres, passband and counting spurs with their regions of the plane, and the zones with their
// exact texts. Figures in MHz, rounded to double from the planner's exact values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plan_chart {

// A point of the plane: an IF (across) and a channel centre (up).
struct PlanePoint {
    double intermediate = 0;
    double centre = 0;
};

// f = centre·c + intermediate·IF + constant: a spur's (or a response's) frequency at the channel
// centre c and the IF, signed so that f > 0 where the spur counts.
struct SpurFrequency {
    double centre = 0;
    double intermediate = 0;
    double constant = 0;

    double at(double channelCentre, double intermediateFrequency) const {
        return centre * channelCentre + intermediate * intermediateFrequency + constant;
    }
};

struct PlanSpurPicture {
    int n = 0;  // N·LO + M·IF (up), or N·LO + M·f = IF (down)
    int m = 0;
    std::string name;  // "image", "half-IF", "IF feed-through", "LO leakage" or empty
    double level = 0;  // dBc after the filter, the highest over its regions
    SpurFrequency frequency;
    double halfWidth = 0;
    // Convex polygons, in order round their edge: the closures of where the spur counts, which
    // is open but on the IF range's ends (a spur touching a zone's edge does not count there).
    std::vector<std::vector<PlanePoint>> regions;
};

struct PlanBandPicture {
    std::string name = "rf";
    std::string injection;  // "low" or "high"
    double centreFrom = 0;  // the channel centre's tuning range, up the plane
    double centreTo = 0;
    double passbandLow = 0;  // the open passband, the guard and half the channel included
    double passbandHigh = 0;
    double channelHalfWidth = 0;  // of the wanted channel: half its bandwidth and the guard
    std::vector<PlanSpurPicture> spurs;
};

struct PlanZonePicture {
    double from = 0;
    double to = 0;
    std::string fromText;  // the edges as the zones' table prints them
    std::string toText;
    std::string closedBelow;  // the closing spurs as printed ("1,0 1,2"); empty at the range's end
    std::string closedAbove;
};

struct PlanPicture {
    std::string title;            // the plan file's name and its main figures
    std::string conversion;       // "up" or "down": a spur or, down, a response at the input
    std::string criterion;        // "band" or "channel": what a spur counts against
    double intermediateFrom = 0;  // the IF range, across the plane
    double intermediateTo = 0;
    std::vector<PlanBandPicture> bands;  // one row of panels each
    std::vector<PlanZonePicture> zones;  // in increasing IF
    std::optional<double> slice;         // the IF of the slice drawn beside the plane
};

}  // namespace plan_chart
