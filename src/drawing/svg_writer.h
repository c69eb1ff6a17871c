// The picture as SVG: a standalone file for any browser, and the same element inside the HTML
// page. Each family's drawing on each chart is one group with data-family="N,M", so that a
// script can hide it and see what it covered; labels and legend entries name it the same way.
#pragma once

#include <ostream>

#include "drawing/drawing.h"

namespace drawing {

// The <svg> element.
void writeSvgElement(std::ostream& out, const Drawing& drawing);

// A standalone SVG document.
void writeSvg(std::ostream& out, const Drawing& drawing);

}  // namespace drawing
