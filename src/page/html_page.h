// The interactive page: one self-contained HTML file (nothing fetched from elsewhere) holding the
// same SVG as the chart file, the hits to name under the pointer, and the script and style that
// hover, hide, show and zoom.
#pragma once

#include <ostream>
#include <string_view>

#include "drawing/drawing.h"
#include "families/analysis.h"
#include "page/hover_points.h"

namespace page {

void writePage(std::ostream& out, const drawing::Drawing& drawing,
               const families::FamilyAnalysis& analysis, const HoverPoints& points,
               families::Digits digits);

// The page's script and style sheet, built from page.js and page.css beside this file.
extern const std::string_view pageScript;
extern const std::string_view pageStyle;

}  // namespace page
