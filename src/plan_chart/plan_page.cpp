/*
 * Writes the chart as one HTML document: the drawing as SVG, the same picture as JSON, and the
 * style and script that go with them. writePlanPage lays the picture out once and passes that
 * drawing to both the SVG and the data, so frames, keys and colours agree between them. The data
 * writers are nested like the JSON they produce, from the whole picture down to a pair of numbers,
 * and send their text straight to the stream.
 */
#include "plan_chart/plan_page.h"

#include <cmath>
#include <string>

#include "drawing/svg_writer.h"
#include "families/json_text.h"
#include "families/number_style.h"
#include "plan_chart/plan_drawing.h"
#include "plan_chart/plan_svg.h"

namespace plan_chart {

namespace {

// The page's data is streamed piece by piece: GCC 12 at -O3 misreads long chains of string
// additions (a false -Wrestrict).
std::string number(double value) {
    // JSON has no notation for infinity or NaN, so such a value is written as null and the data
    // still parses.
    return std::isfinite(value) ? families::shortestDoubleText(value) : "null";
}

void pair(std::ostream& out, double low, double high) {
    out << '[' << number(low) << ',' << number(high) << ']';
}

// The frame in pixels together with the axis ranges is enough to convert between a position on the
// panel and its values.
void plotData(std::ostream& out, const drawing::Plot& plot) {
    const drawing::Rectangle& f = plot.frame;
    out << "{\"left\":" << f.left << ",\"top\":" << f.top << ",\"width\":" << f.width
        << ",\"height\":" << f.height << ",\"x\":";
    pair(out, plot.x.low, plot.x.high);
    out << ",\"y\":";
    pair(out, plot.y.low, plot.y.high);
    out << '}';
}

void regionsData(std::ostream& out, const PlanSpurPicture& spur) {
    out << '[';
    for (std::size_t r = 0; r < spur.regions.size(); ++r) {
        // The comma goes before every element but the first, so an empty list comes out as a valid
        // [].
        out << (r ? ",[" : "[");
        for (std::size_t i = 0; i < spur.regions[r].size(); ++i) {
            if (i) out << ',';
            // Corners are written IF first and centre second, whereas the frequency in spurData
            // starts with the centre's term; a reader of the data must keep the two orders apart.
            pair(out, spur.regions[r][i].intermediate, spur.regions[r][i].centre);
        }
        out << ']';
    }
    out << ']';
}

void spurData(std::ostream& out, const PlanSpurPicture& spur, const SpurDrawing& drawn) {
    const SpurFrequency& f = spur.frequency;
    out << "{\"key\":" << families::jsonText(drawn.key)
        << ",\"label\":" << families::jsonText(drawn.label)
        << ",\"name\":" << families::jsonText(spur.name) << ",\"level\":" << number(spur.level)
        << ",\"frequency\":[" << number(f.centre) << ',' << number(f.intermediate) << ','
        << number(f.constant) << "],\"halfWidth\":" << number(spur.halfWidth)
        << ",\"colour\":" << families::jsonText(drawn.style.colour)
        << ",\"dash\":" << families::jsonText(drawn.style.dash) << ",\"regions\":";
    regionsData(out, spur);
    out << '}';
}

// Each band's spurs worst first, as the legend lists them; the page draws them in reverse.
void writeBand(std::ostream& out, const PlanBandPicture& band, const BandDrawing& drawn) {
    out << "{\"name\":" << families::jsonText(band.name) << ",\"plane\":";
    plotData(out, drawn.plane);
    out << ",\"slice\":";
    // Needs a slice panel in every band, which holds because writePlanPage asks for the panels
    // even when the picture has no slice.
    plotData(out, *drawn.slice);
    out << ",\"passband\":";
    pair(out, band.passbandLow, band.passbandHigh);
    out << ",\"channelHalfWidth\":" << number(band.channelHalfWidth) << ",\"spurs\":[";
    for (std::size_t k = 0; k < drawn.ranked.size(); ++k) {
        // One index serves both vectors, as drawn.spurs keeps the band's order; only the sequence
        // of output follows the rank.
        const std::size_t s = drawn.ranked[k];
        out << (k ? ",\n" : "\n");
        spurData(out, band.spurs[s], drawn.spurs[s]);
    }
    out << "]}";
}

void zoneData(std::ostream& out, const PlanZonePicture& zone) {
    out << "{\"from\":" << number(zone.from) << ",\"to\":" << number(zone.to)
        << ",\"fromText\":" << families::jsonText(zone.fromText)
        << ",\"toText\":" << families::jsonText(zone.toText)
        << ",\"closedBelow\":" << families::jsonText(zone.closedBelow)
        << ",\"closedAbove\":" << families::jsonText(zone.closedAbove) << '}';
}

// Relies on drawing having been made from this same picture, so that band b means the same in
// both.
void writeData(std::ostream& out, const PlanPicture& picture, const PlanDrawing& drawing) {
    out << "{\"intermediate\":";
    pair(out, picture.intermediateFrom, picture.intermediateTo);
    out << ",\"slice\":" << (picture.slice ? number(*picture.slice) : "null")
        << ",\"fillOpacity\":" << number(drawing.fillOpacity) << ",\"bands\":[";
    for (std::size_t b = 0; b < picture.bands.size(); ++b) {
        out << (b ? ",\n" : "\n");
        writeBand(out, picture.bands[b], drawing.bands[b]);
    }
    out << "],\"zones\":[";
    for (std::size_t z = 0; z < picture.zones.size(); ++z) {
        out << (z ? ",\n" : "\n");
        zoneData(out, picture.zones[z]);
    }
    out << "]}";
}

}  // namespace

void writePlanPage(std::ostream& out, const PlanPicture& picture) {
    const PlanDrawing drawing = planDrawing(picture, true);
    // The title contains the plan's name, so its markup characters are escaped before it goes into
    // the element.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << drawing::xmlText(picture.title) << "</title>\n<style>\n"
        << planPageStyle << "</style>\n</head>\n<body>\n<div id=\"toolbar\"><span class=\"hint\">"
        << "Point at a plane to name the spurs there; click it to move the slice to that IF; "
           "click a legend entry to hide or show its spur.</span></div>\n<div id=\"figure\">\n";
    writePlanSvgElement(out, picture, drawing);
    out << "</div>\n<div id=\"slice-list\"></div>\n<div id=\"tooltip\" hidden></div>\n"
        << "<script type=\"application/json\" id=\"plan-data\">";
    // The figure and the data stand before the script because an inline script runs as soon as the
    // parser reaches it and finds only the elements already read. The data's type makes the
    // browser keep it as text rather than run it.
    writeData(out, picture, drawing);
    out << "</script>\n<script>\n" << planPageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace plan_chart
