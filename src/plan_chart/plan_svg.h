// The plan's chart as SVG: each band's plane with the zones' strips and each counting spur's
// regions (one group per spur, data-family="N,M" and data-band), its slice panel, and the
// legend. A standalone file, and the same element inside the page.
#pragma once

#include <ostream>

#include "plan_chart/plan_drawing.h"
#include "plan_chart/plan_picture.h"

namespace plan_chart {

// The <svg> element.
void writePlanSvgElement(std::ostream& out, const PlanPicture& picture, const PlanDrawing& drawing);

// A standalone SVG document: the slice panel only with a slice.
void writePlanSvg(std::ostream& out, const PlanPicture& picture);

// The colours the page draws with as well.
inline constexpr const char* zoneColour = "#ebebeb";
inline constexpr const char* zoneEdgeColour = "#4d4d4d";
inline constexpr const char* passbandColour = "#fff6cc";
inline constexpr const char* channelColour = "#ffe0e0";
inline constexpr const char* channelEdgeColour = "#c00000";
inline constexpr const char* sliceLineColour = "#333333";

}  // namespace plan_chart
