/*
 * Writes the interactive chart as one HTML page: the style, a toolbar, the SVG drawing, an empty
 * tooltip, a block of JSON data and the script. The JSON is put together from strings by small
 * helpers, one for each chart and one for each family, and takes its numbers and labels from the
 * drawing, the analysis and the collected hover points. Text is escaped for the place it goes to,
 * as JSON inside the data block and as HTML in the title.
 */
#include "chart/html_page.h"

#include <string>

#include "chart/number_style.h"
#include "chart/svg_writer.h"
#include "core/message_text.h"

namespace chart {

namespace {

using G = PictureGeometry;

// A JSON string of a text that holds no control character: the file's number texts, which the
// reader has checked, and the program's own words.
std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // The backslash goes out first and the character itself follows below, so a"b becomes
        // a\"b.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '/') {
            out += "\\/";  // so that no "</script>" can end the data early
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// JSON has no spelling for infinity or NaN, so the value must be finite.
std::string jsonNumber(double value) { return shortestDoubleText(value); }

// Gives the plot's frame in picture units next to the axis ranges in data units; the two together
// are what a conversion between pointer positions and values needs.
std::string chartData(const Plot& plot, std::string_view xName, int xTicks, int yTicks) {
    const Rectangle& f = plot.frame;
    return "{\"left\":" + std::to_string(f.left) + ",\"top\":" + std::to_string(f.top) +
           ",\"width\":" + std::to_string(f.width) + ",\"height\":" + std::to_string(f.height) +
           ",\"x\":[" + jsonNumber(plot.x.low) + "," + jsonNumber(plot.x.high) + "],\"y\":[" +
           jsonNumber(plot.y.low) + "," + jsonNumber(plot.y.high) +
           "],\"xName\":" + jsonText(xName) + ",\"xTicks\":" + std::to_string(xTicks) +
           ",\"yTicks\":" + std::to_string(yTicks) + "}";
}

std::string familyData(const FamilyDrawing& drawing, const FamilyAnalysis& analysis,
                       const HoverPoints& points, Digits digits) {
    // The same index is used for the summary's families and for the facts, so both must keep the
    // same order.
    const Family& family = analysis.summary().families()[drawing.family];
    const FamilyFacts& facts = analysis.facts()[drawing.family];
    return "{\"key\":" + jsonText(drawing.key) + ",\"label\":" + jsonText(drawing.label) +
           ",\"n\":" + jsonText(shownText(family.n, family.nText, digits)) +
           ",\"m\":" + jsonText(shownText(family.m, family.mText, digits)) +
           ",\"order\":" + jsonText(derivedText(facts.order, digits)) +
           ",\"level\":" + (facts.level ? jsonText(shortestDoubleText(*facts.level)) : "null") +
           ",\"wanted\":" + (drawing.wanted ? "true" : "false") + ",\"points\":{\"spur\":[" +
           points.spurPointsOf(drawing.family) + "],\"distance\":[" +
           points.distancePointsOf(drawing.family) + "]}}";
}

void writeData(std::ostream& out, const Drawing& drawing, const FamilyAnalysis& analysis,
               const HoverPoints& points, Digits digits) {
    // The distance chart counts as present only when its vertical axis has a range above zero;
    // otherwise its entry is null.
    const bool distance = drawing.distance.y.high > drawing.distance.y.low;
    out << "{\"charts\":{\"spur\":"
        << chartData(drawing.spur, drawing.acrossName, G::ticksPerAxis, G::ticksPerAxis)
        << ",\"distance\":"
        << (distance ? chartData(drawing.distance, "RF", G::ticksPerAxis, G::distanceTicks)
                     : "null")
        << "},\"hasLevels\":" << (analysis.options().levels ? "true" : "false")
        << ",\"families\":[";
    for (std::size_t i = 0; i < drawing.families.size(); ++i) {
        // The separator is written before each entry, with a comma from the second on, because
        // JSON allows none after the last.
        out << (i ? ",\n" : "\n") << familyData(drawing.families[i], analysis, points, digits);
    }
    out << "]}";
}

// Works character by character, so the '&' of an inserted entity is not escaped again. Quotes stay
// as they are, which suits text between tags but not attribute values.
std::string escapedText(std::string_view text) {
    std::string out;
    for (const char c : core::visibleText(text)) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

void writePage(std::ostream& out, const Drawing& drawing, const FamilyAnalysis& analysis,
               const HoverPoints& points, Digits digits) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << escapedText(drawing.title.front()) << "</title>\n<style>\n"
        << pageStyle << "</style>\n</head>\n<body>\n<div id=\"toolbar\">"
        << "<button id=\"reset\" type=\"button\">Reset zoom</button><span class=\"hint\">"
        << "Point at a chart to name its hits; drag across it or turn the wheel to zoom; click a "
           "legend entry to hide or show its family.</span></div>\n<div id=\"figure\">\n";
    writeSvgElement(out, drawing);
    out << "</div>\n<div id=\"tooltip\" hidden></div>\n"
        << "<script type=\"application/json\" id=\"chart-data\">";
    // Without hits the data keeps the same three keys with empty contents, so it still parses as
    // the same kind of object.
    if (drawing.hasHits) {
        writeData(out, drawing, analysis, points, digits);
    } else {
        out << "{\"charts\":{},\"hasLevels\":false,\"families\":[]}";
    }
    // The script comes last, when the drawing, the tooltip and the data block above it have been
    // parsed. It is written without escaping, as the style is, so neither may contain its own
    // closing tag.
    out << "</script>\n<script>\n" << pageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace chart
