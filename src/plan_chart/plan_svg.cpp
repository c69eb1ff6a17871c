/*
 * Turns a plan's picture and its computed layout into SVG text, straight onto the stream in
 * painting order, since what is written later covers what came before. The picture supplies names,
 * levels and figures in MHz, the drawing supplies pixel positions, styles and label places, and
 * the two are matched by index alone, so the drawing has to be built from the same picture. Clip
 * paths are defined first, then each band's plane and, where it has one, its slice panel, then the
 * zones' labels and the legend. Panels, spurs, labels and legend entries carry data attributes
 * that tie together the pieces belonging to one band, spur or zone.
 */
#include "plan_chart/plan_svg.h"

#include <cstdio>
#include <string>

#include "drawing/svg_writer.h"
#include "drawing/ticks.h"
#include "families/json_text.h"
#include "families/number_style.h"

namespace plan_chart {

namespace {

using G = PlanGeometry;

// Around a frame, in pixels from it (the ticks and their labels are the drawing's): the x
// axis's title under it, and the y axis's upright title `yTitleGap` left of it.
constexpr int xTitleRow = 38;
// Wide enough to keep the upright title clear of the tick labels, which stand between it and the
// frame.
constexpr int yTitleGap = 62;
constexpr int headingRise = 8;  // the slice's heading's baseline over its frame

using drawing::pixelText;

// Two decimals, so 0.35 gives "0.35" and 0.5 gives "0.50". The text is cut to the buffer rather
// than overrunning it.
std::string opacity(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// One closed subpath: three points give "Mx yLx yLx yZ", the letters serving as separators, so
// that several outlines can be strung together in one d attribute. An empty outline would give a
// bare "Z", which is not a valid path, so a caller whose outline may be empty has to test it
// first.
std::string pathOf(const std::vector<drawing::Point>& outline) {
    std::string d;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        d += i == 0 ? 'M' : 'L';
        d += pixelText(outline[i].x) + ' ' + pixelText(outline[i].y);
    }
    return d + 'Z';
}

// Keeps references only, so the stream, the picture and the drawing must outlive it. The b passed
// between its methods is an index into both p_.bands and d_.bands, and s one into both spurs
// vectors of that band.
class PlanSvgWriter {
public:
    PlanSvgWriter(std::ostream& out, const PlanPicture& picture, const PlanDrawing& drawing)
        : out_(out), p_(picture), d_(drawing) {}

    // The white rectangle comes first because it covers the whole image. The slice panel is drawn
    // only where the layout made room for one; slice() dereferences that optional without asking
    // again.
    void write() {
        drawing::writeSvgStart(out_, d_.width, d_.height, G::fontSize);
        definitions();
        out_ << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
             << "<text class=\"title\" x=\"" << G::plotLeft << "\" y=\"" << G::titleRow
             << "\" font-size=\"" << G::titleFontSize << "\" font-weight=\"bold\">"
             << drawing::xmlText(p_.title) << "</text>\n";
        for (std::size_t b = 0; b < p_.bands.size(); ++b) {
            plane(b);
            if (d_.bands[b].slice) slice(b);
        }
        zoneLabels();
        legend();
        out_ << "</svg>\n";
    }

private:
    // Each panel gets a clip of its own, as its frame is its own. The ids use the band's index and
    // not its name, which could hold characters that do not belong in an id or a url() reference.
    void definitions() {
        out_ << "<defs>\n";
        for (std::size_t b = 0; b < d_.bands.size(); ++b) {
            clipPath("plane", b, d_.bands[b].plane);
            if (d_.bands[b].slice) clipPath("slice", b, *d_.bands[b].slice);
        }
        out_ << "</defs>\n";
    }

    void clipPath(const char* panel, std::size_t band, const drawing::Plot& plot) {
        const drawing::Rectangle& f = plot.frame;
        out_ << "<clipPath id=\"clip-" << panel << '-' << band << "\"><rect x=\"" << f.left
             << "\" y=\"" << f.top << "\" width=\"" << f.width << "\" height=\"" << f.height
             << "\"/></clipPath>\n";
    }

    void openPanel(const char* panel, std::size_t band) {
        out_ << "<g class=\"panel\" data-panel=\"" << panel << "\" data-band=\""
             << drawing::xmlText(p_.bands[band].name) << "\">\n";
    }

    // The id has to be spelt exactly as clipPath() spells it, "clip-plane-0" for the first band's
    // plane. The caller closes the group, as with openPanel().
    void openClip(const char* panel, std::size_t band) {
        out_ << "<g clip-path=\"url(#clip-" << panel << '-' << band << ")\">\n";
    }

    void axes(const drawing::Plot& plot) {
        out_ << "<g class=\"axes\">\n";
        drawing::writeAxisMarks(out_, plot);
        out_ << "</g>\n";
    }

    // Called after the panel's contents, so that the frame's line stays whole over fills that run
    // up to it.
    void frameAndTitles(const drawing::Plot& plot, const std::string& xTitle,
                        const std::string& yTitle) {
        const drawing::Rectangle& f = plot.frame;
        // This point is both the y title's anchor and the centre of its rotation, so the text
        // turns in place and stays centred on the frame's height.
        const int column = f.left - yTitleGap, middle = f.top + f.height / 2;
        out_ << "<rect class=\"frame\" x=\"" << f.left << "\" y=\"" << f.top << "\" width=\""
             << f.width << "\" height=\"" << f.height
             << "\" fill=\"none\" stroke=\"#000000\"/>\n<text x=\"" << f.left + f.width / 2
             << "\" y=\"" << f.top + f.height + xTitleRow
             << "\" text-anchor=\"middle\" font-size=\"" << G::headingFontSize << "\">"
             << drawing::xmlText(xTitle) << "</text>\n<text x=\"" << column << "\" y=\"" << middle
             << "\" text-anchor=\"middle\" font-size=\"" << G::headingFontSize
             << "\" transform=\"rotate(-90 " << column << ' ' << middle << ")\">"
             << drawing::xmlText(yTitle) << "</text>\n";
    }

    // Zones under the grid, spurs over it, the weakest first so that the worst stays on top.
    void plane(std::size_t b) {
        const BandDrawing& band = d_.bands[b];
        const drawing::Rectangle& f = band.plane.frame;
        openPanel("plane", b);
        for (std::size_t z = 0; z < d_.zones.size(); ++z) {
            const ZoneDrawing& zone = d_.zones[z];
            // The zone's index goes out as data-zone here and again on its edge labels in
            // zoneLabels(), which is what links the two. The text from zoneTitle() is already
            // escaped and must not be escaped again.
            out_ << "<rect class=\"zone\" data-zone=\"" << z << "\" x=\"" << pixelText(zone.left)
                 << "\" y=\"" << f.top << "\" width=\"" << pixelText(zone.right - zone.left)
                 << "\" height=\"" << f.height << "\" fill=\"" << zoneColour << "\"><title>"
                 << zoneTitle(p_.zones[z]) << "</title></rect>\n";
        }
        axes(band.plane);
        openClip("plane", b);
        for (const ZoneDrawing& zone : d_.zones) {
            for (const double x : {zone.left, zone.right}) {
                out_ << "<line class=\"zone-edge\" x1=\"" << pixelText(x) << "\" y1=\"" << f.top
                     << "\" x2=\"" << pixelText(x) << "\" y2=\"" << f.top + f.height
                     << "\" stroke=\"" << zoneEdgeColour << "\"/>\n";
            }
        }
        // The ranking runs from the worst spur to the weakest, so it is walked from its end: with
        // three entries the indices are 2, 1, 0. Testing before the decrement keeps the unsigned
        // counter from wrapping, also when the ranking is empty.
        for (auto i = band.ranked.size(); i-- > 0;) planeSpur(b, band.ranked[i]);
        // Inside the clip and after the spurs, so that the line shows over their fills.
        if (d_.slice) sliceLine(band.plane, *d_.slice);
        out_ << "</g>\n";
        labels(b, true);
        frameAndTitles(band.plane, "IF (MHz)", band.centreTitle);
        out_ << "</g>\n";
    }

    // For example "zone 70 – 75 MHz, closed below by 1,0 1,2". A side whose text is empty ends at
    // the IF range and not at a spur, so nothing is said of it.
    static std::string zoneTitle(const PlanZonePicture& zone) {
        std::string title = "zone " + zone.fromText + " \u2013 " + zone.toText + " MHz";
        if (!zone.closedBelow.empty()) title += ", closed below by " + zone.closedBelow;
        if (!zone.closedAbove.empty()) title += ", closed above by " + zone.closedAbove;
        return drawing::xmlText(title);
    }

    // Starts the group shared by a spur's shape in the plane and in the slice; the caller adds the
    // path and closes the group. Colour, opacity and line style stand on the group and are
    // inherited by the path. The title gives the label and level as a tooltip.
    void openSpur(std::size_t b, std::size_t s) {
        const PlanSpurPicture& spur = p_.bands[b].spurs[s];
        const SpurDrawing& drawn = d_.bands[b].spurs[s];
        const std::string colour(drawn.style.colour);
        out_ << "<g data-family=\"" << drawn.key << "\" data-band=\""
             << drawing::xmlText(p_.bands[b].name) << "\" fill=\"" << colour << "\" fill-opacity=\""
             << opacity(d_.fillOpacity) << "\" stroke=\"" << colour
             << "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"";
        if (!drawn.style.dash.empty()) out_ << " stroke-dasharray=\"" << drawn.style.dash << "\"";
        out_ << "><title>" << drawing::xmlText(drawn.label) << ", "
             << families::shortestDoubleText(spur.level) << " dBc</title>\n";
    }

    // All the regions go into one path, so the spur is a single shape under a single title however
    // many pieces it has. The group is written even when there are no regions, unlike in
    // sliceSpur().
    void planeSpur(std::size_t b, std::size_t s) {
        const PlanSpurPicture& spur = p_.bands[b].spurs[s];
        const drawing::Plot& plot = d_.bands[b].plane;
        openSpur(b, s);
        std::string d;
        for (const auto& region : spur.regions) {
            std::vector<drawing::Point> outline;
            for (const PlanePoint& p : region)
                outline.push_back(plot.pointOf(p.intermediate, p.centre));
            if (!outline.empty()) d += pathOf(outline);
        }
        out_ << "<path d=\"" << d << "\"/>\n</g>\n";
    }

    // The x is computed from the IF by the plot's own scale, so the line agrees with the ticks.
    // The clip around it is opened by plane().
    void sliceLine(const drawing::Plot& plot, double intermediate) {
        const std::string x = pixelText(plot.xOf(intermediate));
        out_ << "<line class=\"slice-line\" x1=\"" << x << "\" y1=\"" << plot.frame.top
             << "\" x2=\"" << x << "\" y2=\"" << plot.frame.top + plot.frame.height
             << "\" stroke=\"" << sliceLineColour
             << "\" stroke-width=\"1.5\" stroke-dasharray=\"6 3\"/>\n";
    }

    // The passband's distances (a band falling across the tuning range), the wanted channel
    // around distance 0, then each spur's extent where it counts at the slice.
    void slice(std::size_t b) {
        const PlanBandPicture& band = p_.bands[b];
        const drawing::Plot& plot = *d_.bands[b].slice;
        const drawing::Rectangle& f = plot.frame;
        openPanel("slice", b);
        out_ << "<text class=\"slice-heading\" x=\"" << f.left << "\" y=\"" << f.top - headingRise
             << "\" font-size=\"" << G::headingFontSize << "\" font-weight=\"bold\">"
             << sliceHeading() << "</text>\n";
        openClip("slice", b);
        const double left = plot.x.low, right = plot.x.high;
        // The reference a spur counts against is filled, the other drawn by its edges.
        const bool byChannel = p_.criterion == "channel";
        // The vertical axis is a distance from the channel centre, so a fixed passband edge falls
        // by 1 MHz for each 1 MHz of tuning. With a passband of 2400 to 2500 and centres from 2410
        // to 2490, it spans -10 to 90 at the left and -90 to 10 at the right, which makes a
        // slanted parallelogram.
        out_ << "<path class=\"passband\" fill=\"" << (byChannel ? "none" : passbandColour)
             << "\" stroke=\"#000000\" "
             << "stroke-dasharray=\"8 4\" d=\""
             << pathOf({plot.pointOf(left, band.passbandLow - left),
                        plot.pointOf(right, band.passbandLow - right),
                        plot.pointOf(right, band.passbandHigh - right),
                        plot.pointOf(left, band.passbandHigh - left)})
             << "\"/>\n";
        // Pixels grow downward, so the positive half width gives the upper edge. Taking bottom
        // minus top keeps the rectangle's height from being negative. The wanted channel does not
        // slant, as it moves with its centre and stays around distance 0.
        const double top = plot.yOf(band.channelHalfWidth),
                     bottom = plot.yOf(-band.channelHalfWidth);
        out_ << "<rect class=\"channel\" x=\"" << f.left << "\" y=\"" << pixelText(top)
             << "\" width=\"" << f.width << "\" height=\"" << pixelText(bottom - top)
             << "\" fill=\"" << (byChannel ? channelColour : "none") << "\" stroke=\""
             << channelEdgeColour << "\" stroke-dasharray=\"5 3\"/>\n"
             << "<line class=\"wanted\" x1=\"" << f.left << "\" y1=\"" << pixelText(plot.yOf(0))
             << "\" x2=\"" << f.left + f.width << "\" y2=\"" << pixelText(plot.yOf(0))
             << "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
        out_ << "</g>\n";
        axes(plot);
        openClip("slice", b);
        // Written even when no spur follows, so the group is there in every slice panel.
        out_ << "<g class=\"slice-spurs\">\n";
        if (d_.slice) {
            const std::vector<std::size_t>& ranked = d_.bands[b].ranked;
            // The plane's order again, from the weakest to the worst, so that the same spur is on
            // top in both panels.
            for (auto i = ranked.size(); i-- > 0;) sliceSpur(b, ranked[i], *d_.slice);
        }
        out_ << "</g>\n</g>\n";
        labels(b, false);
        // Decided by the chosen IF and not by the panel: the note appears only in a panel that was
        // laid out while no slice was set.
        if (!d_.slice) {
            out_ << "<text class=\"slice-note\" x=\"" << f.left + f.width / 2 << "\" y=\""
                 << f.top + f.height / 2 << "\" text-anchor=\"middle\" font-style=\"italic\">"
                 << "Click the plane for the slice at an IF.</text>\n";
        }
        frameAndTitles(plot, "Channel centre (MHz)",
                       p_.conversion == "down" ? "Response \u2212 channel centre (MHz)"
                                               : "Spur \u2212 channel centre (MHz)");
        out_ << "</g>\n";
    }

    // The IF is printed as the shortest text that stands for the double, so 70.5 reads "70.5" and
    // not a padded figure.
    std::string sliceHeading() const {
        if (!d_.slice) return "Slice";
        return "Slice at IF " + families::shortestDoubleText(*d_.slice) + " MHz";
    }

    // Draws where the spur falls, as a distance from the channel centre, over the centres for
    // which it counts at this IF. The distance is linear in the centre, so the two ends of a
    // stretch fix its whole shape.
    void sliceSpur(std::size_t b, std::size_t s, double intermediate) {
        const PlanSpurPicture& spur = p_.bands[b].spurs[s];
        const drawing::Plot& plot = *d_.bands[b].slice;
        std::string d;
        for (const auto& region : spur.regions) {
            // A vertical cut through a convex polygon is at most one stretch of centres, hence one
            // range per region. The IF range goes along because the polygons are closures, and
            // whether their edges count depends on where that range ends.
            const auto met = centresAt(region, intermediate, intermediateRange(p_));
            if (!met) continue;
            const auto at = [&](double c, double side) {
                return plot.pointOf(c, distanceOf(spur, c, intermediate) + side * spur.halfWidth);
            };
            // Goes along the lower side and back along the upper one, so the outline does not
            // cross itself. With distances of -3 and 1 at the two ends and a half width of 2, the
            // corners are at -5, -1, 3 and -1.
            d += pathOf({at(met->low, -1), at(met->high, -1), at(met->high, 1), at(met->low, 1)});
        }
        // Tested before openSpur(), so that a spur which does not count at this IF leaves no empty
        // group or stray tooltip.
        if (d.empty()) return;
        openSpur(b, s);
        out_ << "<path d=\"" << d << "\"/>\n</g>\n";
    }

    // Written after the clipped groups, so labels are neither cut at the frame nor covered by a
    // spur. The white stroke is painted under the letters as a halo that keeps them legible over
    // fills. A spur without a label in this panel is skipped.
    void labels(std::size_t b, bool plane) {
        out_ << "<g class=\"labels\" font-size=\"" << drawing::labelFontSize
             << "\" text-anchor=\"middle\" stroke=\"#ffffff\" stroke-width=\"2.5\" "
                "stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
        for (const SpurDrawing& spur : d_.bands[b].spurs) {
            const auto& label = plane ? spur.planeLabel : spur.sliceLabel;
            if (!label) continue;
            const drawing::Box& box = label->box;
            double x = box.left + box.width / 2;
            const char* anchor = "middle";
            // The layout gives a box, while SVG places text by its anchor, so x moves to the
            // matching edge. For a box from 100 to 140, x is 100 for start, 120 for middle and 140
            // for end.
            if (label->anchor == drawing::TextAnchor::start) x = box.left, anchor = "start";
            if (label->anchor == drawing::TextAnchor::end) x = box.right(), anchor = "end";
            out_ << "<text data-label=\"" << spur.key << "\" data-band=\""
                 << drawing::xmlText(p_.bands[b].name) << "\" x=\"" << pixelText(x) << "\" y=\""
                 << pixelText(box.top + drawing::labelBaseline) << "\" text-anchor=\"" << anchor
                 << "\" fill=\"" << spur.style.colour << "\">" << drawing::xmlText(spur.label)
                 << "</text>\n";
        }
        out_ << "</g>\n";
    }

    // Upright, from over the leaders' room above the first plane upward; a leader from each
    // label that stands aside to its edge.
    void zoneLabels() {
        // Everything here is measured upward from the first plane's top; the 4 extra pixels keep
        // the text off the leaders' room.
        const int top = d_.planeTop, base = top - G::leaderRoom - 4;
        out_ << "<g class=\"zone-labels\" font-size=\"" << G::edgeFontSize << "\">\n";
        for (std::size_t z = 0; z < d_.zones.size(); ++z) {
            for (const EdgeLabel& label : d_.zones[z].labels) {
                const std::string x = pixelText(label.x);
                // Rotating about the text's own start keeps that point fixed at (x, base), so the
                // text rises from there whatever its length.
                out_ << "<text data-zone=\"" << z << "\" x=\"" << x << "\" y=\"" << base
                     << "\" transform=\"rotate(-90 " << x << ' ' << base << ")\">"
                     << drawing::xmlText(label.text) << "</text>\n";
                // Once turned, the letters lie to the left of x, so the leader starts about a
                // third of the font size to the left, near the middle of their height. It ends on
                // the true edge at the plane's top.
                out_ << "<line class=\"leader\" x1=\""
                     << pixelText(label.x - G::edgeFontSize * 0.35) << "\" y1=\"" << base + 2
                     << "\" x2=\"" << pixelText(label.edge) << "\" y2=\"" << top << "\" stroke=\""
                     << zoneEdgeColour << "\" stroke-width=\"0.75\"/>\n";
            }
        }
        out_ << "</g>\n";
    }

    void legend() {
        out_ << "<g class=\"legend\">\n";
        for (const PlanLegendEntry& entry : d_.legend) {
            const double x = entry.marker.x, y = entry.marker.y;
            const std::string band = drawing::xmlText(p_.bands[entry.band].name);
            // A negative spur index marks a band's heading. It has to be handled before the index
            // is used on the band's spurs below.
            if (entry.spur < 0) {
                out_ << "<text class=\"legend-heading\" x=\"" << pixelText(x) << "\" y=\""
                     << pixelText(y + 9.5) << "\" font-weight=\"bold\">" << band << "</text>\n";
                continue;
            }
            const SpurDrawing& spur = d_.bands[entry.band].spurs[entry.spur];
            const std::string colour(spur.style.colour);
            // The swatch repeats the fill, opacity and dashes that openSpur() gives the shapes, so
            // a change of style there belongs here too. Adding 9.5 puts the text's baseline just
            // above the bottom of the 10 pixel swatch.
            out_ << "<g class=\"legend-entry\" data-legend=\"" << spur.key << "\" data-band=\""
                 << band << "\"><rect x=\"" << pixelText(x) << "\" y=\"" << pixelText(y)
                 << "\" width=\"16\" height=\"10\" fill=\"" << colour << "\" fill-opacity=\""
                 << opacity(d_.fillOpacity) << "\" stroke=\"" << colour
                 << "\" stroke-width=\"1.5\"";
            if (!spur.style.dash.empty()) out_ << " stroke-dasharray=\"" << spur.style.dash << "\"";
            out_ << "/><text x=\"" << pixelText(x + G::legendTextIndent) << "\" y=\""
                 << pixelText(y + 9.5) << "\">" << drawing::xmlText(entry.text) << "</text></g>\n";
        }
        out_ << "</g>\n";
    }

    std::ostream& out_;
    const PlanPicture& p_;
    const PlanDrawing& d_;
};

}  // namespace

// Writes no XML declaration, so that the element can be placed inside an HTML page.
void writePlanSvgElement(std::ostream& out, const PlanPicture& picture,
                         const PlanDrawing& drawing) {
    PlanSvgWriter(out, picture, drawing).write();
}

void writePlanSvg(std::ostream& out, const PlanPicture& picture) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The temporary drawing lives until the call returns, which is long enough for the writer that
    // only refers to it.
    writePlanSvgElement(out, picture, planDrawing(picture, false));
}

}  // namespace plan_chart
