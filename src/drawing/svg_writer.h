// The picture as SVG: a standalone file for any browser, and the same element inside the HTML
// page. Each family's drawing on each chart is one group with data-family="N,M", so that a
// script can hide it and see what it covered; labels and legend entries name it the same way.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "drawing/drawing.h"

namespace drawing {

// The <svg> element.
void writeSvgElement(std::ostream& out, const Drawing& drawing);

// A standalone SVG document.
void writeSvg(std::ostream& out, const Drawing& drawing);

// The <svg> element's opening tag, of that size in pixels, in the pictures' font.
void writeSvgStart(std::ostream& out, int width, int height, int fontSize);

// A chart's grid lines and its axes' ticks and tick labels outside its frame, as every chart of
// the pictures draws them (the plan's too); the caller groups them.
void writeAxisMarks(std::ostream& out, const Plot& plot);

// Text from anywhere as XML's element text or a double-quoted attribute's value, whatever its
// bytes: the characters XML cannot carry replaced visibly (core::visibleText), & < > " escaped.
// The page and the plan's chart write their texts with it too.
std::string xmlText(std::string_view text);

// A coordinate as the pictures write it: to a tenth of a pixel, without a trailing ".0" or a
// "-0".
std::string pixelText(double value);

}  // namespace drawing
