/*
 * Writes the interactive page to a stream from top to bottom: the head with its style, the
 * toolbar, the SVG, a block of JSON, and the script. The JSON is built by writeData, which
 * describes each chart through chartData and each drawn family through familyData, and the latter
 * draws the family's hover texts from the HoverPoints it is given. Nothing is kept between calls,
 * and the points are only read, so they must have taken their hits beforehand.
 */
#include "page/html_page.h"

#include <string>

#include "drawing/svg_writer.h"
#include "families/json_text.h"
#include "families/number_style.h"

namespace page {

namespace {

using G = drawing::PictureGeometry;

using families::jsonText;

// JSON has no form for an infinity or NaN, so the value must be finite.
std::string jsonNumber(double value) { return families::shortestDoubleText(value); }

std::string chartData(const drawing::Plot& plot, std::string_view xName, int xTicks, int yTicks) {
    const drawing::Rectangle& f = plot.frame;
    return "{\"left\":" + std::to_string(f.left) + ",\"top\":" + std::to_string(f.top) +
           ",\"width\":" + std::to_string(f.width) + ",\"height\":" + std::to_string(f.height) +
           ",\"x\":[" + jsonNumber(plot.x.low) + "," + jsonNumber(plot.x.high) + "],\"y\":[" +
           jsonNumber(plot.y.low) + "," + jsonNumber(plot.y.high) +
           "],\"xName\":" + jsonText(xName) + ",\"xTicks\":" + std::to_string(xTicks) +
           ",\"yTicks\":" + std::to_string(yTicks) + "}";
}

std::string familyData(const drawing::Drawing& picture, const drawing::FamilyDrawing& drawing,
                       const families::FamilyAnalysis& analysis, const HoverPoints& points,
                       families::Digits digits) {
    // The one index serves the summary, the facts and the lists in `points`, so `points` must come
    // from this same analysis. It is the family's index there, not its position among the drawn
    // families.
    const families::Family& family = analysis.summary().families()[drawing.family];
    const families::FamilyFacts& facts = analysis.facts()[drawing.family];
    std::string data =
        "{\"key\":" + jsonText(picture.key(drawing)) +
        ",\"label\":" + jsonText(picture.label(drawing)) +
        ",\"n\":" + jsonText(families::shownText(family.n, family.nText.text(), digits)) +
        ",\"m\":" + jsonText(families::shownText(family.m, family.mText.text(), digits)) +
        ",\"order\":" + jsonText(families::derivedText(facts.order, digits)) + ",\"level\":" +
        (facts.level ? jsonText(families::shortestDoubleText(*facts.level)) : "null") +
        ",\"wanted\":" + (drawing.wanted() ? "true" : "false") + ",\"points\":{\"spur\":[";
    // The points arrive as JSON arrays already joined by commas, so only the outer brackets are
    // added here; a family without points on a chart gives [].
    points.appendSpurPoints(data, drawing.family);
    data += "],\"distance\":[";
    points.appendDistancePoints(data, drawing.family);
    data += "]}}";
    return data;
}

void writeData(std::ostream& out, const drawing::Drawing& drawing,
               const families::FamilyAnalysis& analysis, const HoverPoints& points,
               families::Digits digits) {
    // An axis of no span, such as 0 to 0, has nothing to scale by, so the distance chart is then
    // written as null.
    const bool distance = drawing.distance.y.high > drawing.distance.y.low;
    out << "{\"charts\":{\"spur\":"
        << chartData(drawing.spur, drawing.acrossName, G::ticksPerAxis, G::ticksPerAxis)
        << ",\"distance\":"
        << (distance ? chartData(drawing.distance, "RF", G::ticksPerAxis, G::distanceTicks)
                     : "null")
        << "},\"hasLevels\":" << (analysis.options().levels ? "true" : "false")
        << ",\"families\":[";
    // The comma goes before each family but the first, since JSON allows none after the last.
    for (std::size_t i = 0; i < drawing.families.size(); ++i) {
        out << (i ? ",\n" : "\n")
            << familyData(drawing, drawing.families[i], analysis, points, digits);
    }
    out << "]}";
}

}  // namespace

// The drawing's title must not be empty, as its first element becomes the page's title.
void writePage(std::ostream& out, const drawing::Drawing& drawing,
               const families::FamilyAnalysis& analysis, const HoverPoints& points,
               families::Digits digits) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << drawing::xmlText(drawing.title.front()) << "</title>\n<style>\n"
        << pageStyle << "</style>\n</head>\n<body>\n<div id=\"toolbar\">"
        << "<button id=\"reset\" type=\"button\">Reset zoom</button><span class=\"hint\">"
        << "Point at a chart to name its hits; drag across it or turn the wheel to zoom; click a "
           "legend entry to hide or show its family.</span></div>\n<div id=\"figure\">\n";
    drawing::writeSvgElement(out, drawing);
    out << "</div>\n<div id=\"tooltip\" hidden></div>\n"
        << "<script type=\"application/json\" id=\"chart-data\">";
    if (drawing.hasHits) {
        writeData(out, drawing, analysis, points, digits);
    } else {
        // Without hits the object keeps the same three top-level keys, with no charts and no
        // families.
        out << "{\"charts\":{},\"hasLevels\":false,\"families\":[]}";
    }
    // The script comes last because a browser runs it as soon as it is read, when the figure, the
    // tooltip and the data above already exist.
    out << "</script>\n<script>\n" << pageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace page
