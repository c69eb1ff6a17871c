/*
 * Lays out the whole chart in pixels before anything is written. planDrawing first reserves height
 * for the zones' edge labels, then stacks the bands' rows downward, sets the zones over the first
 * band's plane, and ends with the legend, whose place depends on where the panels end. Within a
 * band the axes and the worst-first ranking come first, because label placement reads both. Spur
 * regions are sampled pixel column by pixel column through centresAt, and those samples tell the
 * label placer where a spur is drawn.
 */
#include "plan_chart/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "drawing/column_spans.h"
#include "drawing/ticks.h"
#include "families/number_style.h"

namespace plan_chart {

using G = PlanGeometry;

// Walks the polygon's edges and keeps the lowest and highest centre at which the line crosses
// them. For a convex region those two bound the whole crossing, so the corners' direction of
// travel does not matter.
std::optional<Interval> centresAt(const std::vector<PlanePoint>& region, double intermediate,
                                  const Interval& range) {
    if (region.empty()) return std::nullopt;
    const auto [leftmost, rightmost] = std::minmax_element(
        region.begin(), region.end(),
        [](const PlanePoint& a, const PlanePoint& b) { return a.intermediate < b.intermediate; });
    // Compared exactly, so the caller must pass the range's own end values for an end to be
    // recognised.
    const bool rangeEnd = intermediate == range.low || intermediate == range.high;
    if (intermediate < leftmost->intermediate || intermediate > rightmost->intermediate) return {};
    // With a range of 100 to 200 and a region from 100 to 120, a line at 100 meets the region, one
    // at 110 crosses it, and one at 120 only touches it and gives none.
    if (!rangeEnd &&
        (intermediate == leftmost->intermediate || intermediate == rightmost->intermediate)) {
        return std::nullopt;
    }
    std::optional<Interval> met;
    const auto take = [&](double centre) {
        if (!met) met = Interval{centre, centre};
        met->low = std::min(met->low, centre);
        met->high = std::max(met->high, centre);
    };
    for (std::size_t i = 0; i < region.size(); ++i) {
        const PlanePoint& p = region[i];
        // The modulus joins the last corner to the first, so the polygon need not repeat its
        // starting point.
        const PlanePoint& q = region[(i + 1) % region.size()];
        const double left = std::min(p.intermediate, q.intermediate);
        const double right = std::max(p.intermediate, q.intermediate);
        if (intermediate < left || intermediate > right) continue;
        // An edge parallel to the line lies wholly on it, so both ends count; the interpolation
        // below would divide by zero here.
        if (left == right) {
            take(p.centre);
            take(q.centre);
            continue;
        }
        // The check above keeps t between 0 and 1. From (100, 2400) to (120, 2440), an IF of 105
        // gives t = 0.25 and a centre of 2410.
        const double t = (intermediate - p.intermediate) / (q.intermediate - p.intermediate);
        take(p.centre + t * (q.centre - p.centre));
    }
    return met;
}

std::string spurKey(const PlanSpurPicture& spur) {
    return std::to_string(spur.n) + "," + std::to_string(spur.m);
}

namespace {

// An axis over exactly the range given, so that the range's ends are the frame's, with round
// ticks inside it; a single value gets a round range around it.
drawing::Axis exactAxis(double from, double to, int tickCount) {
    drawing::Axis axis = drawing::roundAxis(from, to, tickCount);
    // A range without width would leave nothing to scale by, so the round range is kept as it is.
    if (!(to > from)) return axis;
    axis.low = from;
    axis.high = to;
    // Lets a tick that belongs on the range's end survive when rounding puts it a hair outside.
    const double slack = (to - from) * 1e-9;
    std::erase_if(axis.ticks, [&](double t) { return t < from - slack || t > to + slack; });
    return axis;
}

// The first value taken replaces both zeros, so zero does not count as a member of the range; low
// and high mean nothing until any is true.
struct Range {
    double low = 0, high = 0;
    bool any = false;
    void take(double value) {
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    }
};

// The slice's distances over the whole plane, so that its axis stays as the page moves the
// slice: every spur's f − c ± its half width over its regions (linear, so at their corners),
// the passband's distances over the tuning range and the wanted channel.
drawing::Axis sliceDistanceAxis(const PlanBandPicture& band) {
    Range range;
    for (const PlanSpurPicture& spur : band.spurs) {
        for (const auto& region : spur.regions) {
            for (const PlanePoint& p : region) {
                const double d = distanceOf(spur, p.centre, p.intermediate);
                range.take(d - spur.halfWidth);
                range.take(d + spur.halfWidth);
            }
        }
    }
    // The extremes lie at opposite ends of the tuning range: a passband of 2400 to 2500 with
    // centres from 2410 to 2490 gives 2400 - 2490 = -90 and 2500 - 2410 = 90.
    range.take(band.passbandLow - band.centreTo);
    range.take(band.passbandHigh - band.centreFrom);
    range.take(-band.channelHalfWidth);
    range.take(band.channelHalfWidth);
    return drawing::roundAxis(range.low, range.high, G::sliceTicks);
}

// Worst first (the highest level, then the lowest order), for the colours and the labels.
std::vector<std::size_t> rankedSpurs(const PlanBandPicture& band) {
    // Holds indices into band.spurs, so the spurs themselves keep the order that other parallel
    // vectors rely on.
    std::vector<std::size_t> order(band.spurs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PlanSpurPicture &p = band.spurs[a], &q = band.spurs[b];
        // At equal levels 1,-1 (order 2) comes before 2,-3 (order 5); where the order ties as
        // well, the stable sort keeps the band's own sequence.
        if (p.level != q.level) return p.level > q.level;
        return std::abs(p.n) + std::abs(p.m) < std::abs(q.n) + std::abs(q.m);
    });
    return order;
}

// Each pixel column's centres in the spur's regions, and the regions' corners.
drawing::ColumnSpans planeSpans(const PlanSpurPicture& spur, const drawing::Plot& plane,
                                const Interval& range) {
    drawing::ColumnSpans spans;
    for (int column = 0; column < plane.frame.width; ++column) {
        // Samples at the column's middle: 640 columns over 100 to 740 put column 0 at 100.5.
        const double x =
            plane.x.low + (column + 0.5) / plane.frame.width * (plane.x.high - plane.x.low);
        for (const auto& region : spur.regions) {
            if (const auto met = centresAt(region, x, range)) {
                spans.add(column, x, met->low);
                spans.add(column, x, met->high);
            }
        }
    }
    // A tip or a sliver narrower than a column can fall between two sampled middles, so the
    // corners are added as well.
    for (const auto& region : spur.regions) {
        for (const PlanePoint& p : region) {
            if (p.intermediate >= plane.x.low && p.intermediate <= plane.x.high) {
                spans.add(plane.columnOf(p.intermediate), p.intermediate, p.centre);
            }
        }
    }
    return spans;
}

// Each pixel column's distances of the spur's extent at the slice, where it counts there.
drawing::ColumnSpans sliceSpans(const PlanSpurPicture& spur, const drawing::Plot& slice,
                                double intermediate, const Interval& range) {
    drawing::ColumnSpans spans;
    std::vector<Interval> counting;
    // Which regions the slice meets depends on the IF alone, so this is settled once, before going
    // through the columns.
    for (const auto& region : spur.regions) {
        if (const auto met = centresAt(region, intermediate, range)) counting.push_back(*met);
    }
    for (int column = 0; column < slice.frame.width; ++column) {
        const double c =
            slice.x.low + (column + 0.5) / slice.frame.width * (slice.x.high - slice.x.low);
        for (const Interval& centres : counting) {
            if (c < centres.low || c > centres.high) continue;
            const double d = distanceOf(spur, c, intermediate);
            spans.add(column, c, d - spur.halfWidth);
            spans.add(column, c, d + spur.halfWidth);
        }
    }
    return spans;
}

// "N,M" and its classic name; with several bands "NAME:N,M", as the zones' table names it.
std::string spurLabel(const PlanBandPicture& band, const PlanSpurPicture& spur, bool severalBands) {
    const std::string key = severalBands ? band.name + ":" + spurKey(spur) : spurKey(spur);
    return spur.name.empty() ? key : key + " " + spur.name;
}

// The vectors built here run parallel to ranked: entry k belongs to the spur of rank k, and
// ranked[k] leads back to its slot in drawing.spurs. A spur with no spans still gets its entry,
// which keeps the positions matched.
void placeBandLabels(const PlanBandPicture& band, const std::vector<std::size_t>& ranked,
                     const std::optional<double>& slice, const Interval& range,
                     BandDrawing& drawing) {
    std::vector<drawing::ColumnSpans> plane, sliced;
    for (const std::size_t i : ranked) {
        plane.push_back(planeSpans(band.spurs[i], drawing.plane, range));
        if (slice && drawing.slice)
            sliced.push_back(sliceSpans(band.spurs[i], *drawing.slice, *slice, range));
    }
    // The member pointer selects which of the two label fields receives the result, so plane and
    // slice share one routine.
    const auto place = [&](const std::vector<drawing::ColumnSpans>& spans,
                           const drawing::Plot& plot,
                           std::optional<drawing::PlacedLabel> SpurDrawing::*into) {
        std::vector<drawing::LabelRequest> requests;
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            const std::string& text = drawing.spurs[ranked[k]].label;
            // The request points into spans, so that vector must be complete and stay unchanged
            // until the labels are placed.
            requests.push_back({&spans[k], drawing::textWidth(text, drawing::labelFontSize)});
        }
        const auto placed = drawing::placeLabels(requests, plot, {});
        for (std::size_t k = 0; k < ranked.size(); ++k) drawing.spurs[ranked[k]].*into = placed[k];
    };
    place(plane, drawing.plane, &SpurDrawing::planeLabel);
    // Entries exist only if the band has a slice panel, so the panel can be dereferenced; a band
    // without spurs has nothing to place.
    if (!sliced.empty()) place(sliced, *drawing.slice, &SpurDrawing::sliceLabel);
}

BandDrawing bandDrawing(const PlanPicture& picture, const PlanBandPicture& band, int top,
                        bool slicePanel, bool severalBands) {
    BandDrawing drawing;
    drawing.plane.frame = {G::plotLeft, top, G::planeWidth, G::planeHeight};
    drawing.plane.x = exactAxis(picture.intermediateFrom, picture.intermediateTo, G::ticksPerAxis);
    drawing.plane.y = exactAxis(band.centreFrom, band.centreTo, G::ticksPerAxis);
    if (slicePanel) {
        drawing::Plot slice;
        slice.frame = {G::plotLeft + G::planeWidth + G::sliceGap, top, G::sliceWidth,
                       G::planeHeight};
        // The plane's vertical quantity, the channel centre, runs horizontally here over the same
        // range.
        slice.x = exactAxis(band.centreFrom, band.centreTo, G::sliceTicks);
        slice.y = sliceDistanceAxis(band);
        drawing.slice = slice;
    }
    drawing.centreTitle = severalBands
                              ? band.name + " (" + band.injection + " side): channel centre (MHz)"
                              : "Channel centre (MHz)";
    // A reference to the member just assigned, not a copy; replacing drawing.ranked later in this
    // function would change what the loop reads.
    const std::vector<std::size_t>& ranked = drawing.ranked = rankedSpurs(band);
    drawing.spurs.resize(band.spurs.size());
    for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
        // The slot follows the band's order while the style follows the rank, so the worst spur
        // gets the first style wherever it stands in the band.
        SpurDrawing& spur = drawing.spurs[ranked[rank]];
        spur.key = spurKey(band.spurs[ranked[rank]]);
        spur.label = spurLabel(band, band.spurs[ranked[rank]], severalBands);
        spur.style = drawing::familyStyle(static_cast<int>(rank));
    }
    // Must come last, as it measures the label texts and uses the frames and axes set above.
    placeBandLabels(band, ranked, picture.slice, intermediateRange(picture), drawing);
    return drawing;
}

// The edges' labels: the lower edge's text inside the strip on its left, the upper edge's
// inside on its right; a strip too narrow for both gets one label "from – to" at its middle,
// a single clean IF its one text.
ZoneDrawing zoneDrawing(const PlanZonePicture& zone, const drawing::Plot& plane) {
    ZoneDrawing drawing;
    drawing.left = plane.xOf(zone.from);
    drawing.right = plane.xOf(zone.to);
    // Keeps a single IF visible by widening it around its middle: both edges at 300 become 299.5
    // and 300.5.
    if (drawing.right - drawing.left < 1) {
        const double middle = (drawing.left + drawing.right) / 2;
        drawing.left = middle - 0.5;
        drawing.right = middle + 0.5;
    }
    const double glyph = G::edgeFontSize;  // the upright text's thickness, about its size
    // At a font size of 11 the limit is 26 pixels: two upright texts side by side and a little
    // air.
    if (drawing.right - drawing.left < 2 * glyph + 4) {
        const double middle = (drawing.left + drawing.right) / 2;
        const std::string text =
            zone.fromText == zone.toText ? zone.fromText : zone.fromText + " \u2013 " + zone.toText;
        // Shifting the baseline by about a third of the size centres the upright text on the
        // strip.
        drawing.labels.push_back({text, middle + glyph * 0.35, middle});
    } else {
        // The upright text stands to the left of its baseline, so the lower edge's baseline is
        // moved in by a whole glyph, while the upper edge's needs only 2 pixels.
        drawing.labels.push_back({zone.fromText, drawing.left + glyph, drawing.left});
        drawing.labels.push_back({zone.toText, drawing.right - 2, drawing.right});
    }
    return drawing;
}

// Measures the joined "from – to" text for every zone, including those that end up with two
// shorter labels: the room is needed to fix planeTop, before there is a plane to measure strips
// on. Without zones it comes to 20 pixels.
int edgeLabelRoom(const PlanPicture& picture) {
    double widest = 0;
    for (const PlanZonePicture& zone : picture.zones) {
        widest = std::max(
            widest, drawing::textWidth(zone.fromText + " \u2013 " + zone.toText, G::edgeFontSize));
    }
    return static_cast<int>(std::ceil(widest)) + G::leaderRoom + 8;
}

// A spur of -1 marks a band's heading. The width is in pixels and, for a spur, includes the indent
// for its swatch.
struct LegendItem {
    int band, spur;
    std::string text;
    double width;
};

std::vector<LegendItem> legendItems(const PlanPicture& picture, const PlanDrawing& drawing) {
    std::vector<LegendItem> items;
    for (std::size_t b = 0; b < picture.bands.size(); ++b) {
        const PlanBandPicture& band = picture.bands[b];
        if (picture.bands.size() > 1) {
            items.push_back({int(b), -1, band.name, drawing::textWidth(band.name, G::fontSize)});
        }
        for (const std::size_t i : drawing.bands[b].ranked) {
            const std::string text = drawing.bands[b].spurs[i].label + ", " +
                                     families::shortestDoubleText(band.spurs[i].level) + " dBc";
            items.push_back({int(b), int(i), text,
                             G::legendTextIndent + drawing::textWidth(text, G::fontSize)});
        }
    }
    return items;
}

// The legend: per band a heading when there are several, then its spurs worst first; in one
// column right of the panels where it fits beside them, otherwise under them in as many
// columns as their width holds, each filled downward. Returns the legend's bottom.
int layOutLegend(const PlanPicture& picture, PlanDrawing& drawing, int panelsRight, int top,
                 int bottom) {
    const std::vector<LegendItem> items = legendItems(picture, drawing);
    double widest = 0;
    for (const LegendItem& item : items) widest = std::max(widest, item.width);
    const auto place = [&](double left, double rowTop, std::size_t rows, double columnWidth) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Fills downward, then across: with 3 rows, item 4 lands in column 1, row 1.
            const double x = left + double(k / rows) * (columnWidth + G::legendColumnGap);
            const double y = rowTop + double(k % rows) * G::legendSpacing;
            drawing.legend.push_back({items[k].band, items[k].spur, {x, y}, items[k].text});
        }
    };
    // How many rows fit in the panels' height: a single plane of 320 pixels holds 17. The minimum
    // of one also keeps place from dividing by zero.
    const std::size_t beside = std::max(1, (bottom - top) / G::legendSpacing);
    if (items.size() <= beside) {
        const int left = panelsRight + G::legendGap;
        place(left, top, beside, widest);
        drawing.width = std::max(drawing.width, int(std::ceil(left + widest)) + G::margin);
        // The legend ends no lower than the panels, so their bottom still sets the height.
        return bottom;
    }
    // One gap is added because the last column needs none after it. With panels 640 wide and a
    // widest item of 200, 656 / 216 gives 3 columns, and 18 items then take 6 rows.
    const double room = panelsRight - G::plotLeft + G::legendColumnGap;
    const std::size_t columns =
        std::max<std::size_t>(1, std::size_t(room / (widest + G::legendColumnGap)));
    const std::size_t rows = (items.size() + columns - 1) / columns;
    const int legendTop = bottom + G::underPlane;
    place(G::plotLeft, legendTop, rows, widest);
    drawing.width = std::max(
        drawing.width,
        int(std::ceil(G::plotLeft + double(columns) * (widest + G::legendColumnGap))) + G::margin);
    // The caller adds underPlane - 8 to this result, so those terms cancel and the margin alone
    // remains below the last row.
    return legendTop + int(rows) * G::legendSpacing - G::underPlane + G::margin + 8;
}

// Upright labels need a glyph's width each: where edges crowd, each label moves right of the one
// before it, then left again where that pushes past the plane, and a leader joins it to its edge.
void spreadEdgeLabels(std::vector<ZoneDrawing>& zones, const drawing::Plot& plane) {
    // Labels of all zones are sorted together, since neighbours from different zones can collide.
    // The pointers let the moves reach the zones themselves, whose label vectors must not grow
    // meanwhile.
    std::vector<EdgeLabel*> labels;
    for (ZoneDrawing& zone : zones) {
        for (EdgeLabel& label : zone.labels) labels.push_back(&label);
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const EdgeLabel* a, const EdgeLabel* b) { return a->x < b->x; });
    const double spacing = G::edgeFontSize + 2;
    const double first = plane.frame.left + G::edgeFontSize;
    const double last = plane.frame.left + plane.frame.width + G::edgeFontSize;
    // With a spacing of 13, labels at 100, 105 and 107 move to 100, 113 and 126.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double lowest = i == 0 ? first : labels[i - 1]->x + spacing;
        labels[i]->x = std::max(labels[i]->x, lowest);
    }
    // Runs from the right, pulling labels back inside the limit of 731: 725 and 738 become 718 and
    // 731. The test comes before the decrement, so the unsigned index stops after 0 and an empty
    // list is skipped.
    for (std::size_t i = labels.size(); i-- > 0;) {
        const double highest = i + 1 == labels.size() ? last : labels[i + 1]->x - spacing;
        labels[i]->x = std::min(labels[i]->x, highest);
    }
}

}  // namespace

PlanDrawing planDrawing(const PlanPicture& picture, bool slicePanel) {
    PlanDrawing drawing;
    // A slice IF in the picture brings the panel with it, even if the caller did not ask for one.
    drawing.slicePanel = slicePanel || picture.slice.has_value();
    drawing.slice = picture.slice;
    drawing.planeTop = G::zoneLabelsTop + edgeLabelRoom(picture);
    std::size_t spurCount = 0;
    int top = drawing.planeTop;
    for (const PlanBandPicture& band : picture.bands) {
        drawing.bands.push_back(
            bandDrawing(picture, band, top, drawing.slicePanel, picture.bands.size() > 1));
        spurCount += band.spurs.size();
        top += G::planeHeight + G::underPlane;
    }
    const int bottom = top - G::underPlane;  // of the last plane
    // More spurs mean more overlapping fills, so each gets fainter: up to 12 spurs give 0.25, 20
    // give 0.15, and from 38 on it stays at 0.08.
    drawing.fillOpacity = std::clamp(3.0 / std::max<std::size_t>(spurCount, 1), 0.08, 0.25);
    if (!drawing.bands.empty()) {
        for (const PlanZonePicture& zone : picture.zones) {
            // The bands share the IF range and the plane's width, so positions worked out on the
            // first plane hold for the others too.
            drawing.zones.push_back(zoneDrawing(zone, drawing.bands.front().plane));
        }
    }
    if (!drawing.bands.empty()) spreadEdgeLabels(drawing.zones, drawing.bands.front().plane);
    const int panelsRight =
        G::plotLeft + G::planeWidth + (drawing.slicePanel ? G::sliceGap + G::sliceWidth : 0);
    drawing.width = panelsRight + G::margin;
    // Without bands the running bottom would lie above planeTop; this keeps the height of one
    // plane.
    const int panelsBottom = std::max(bottom, drawing.planeTop + G::planeHeight);
    const int legendBottom =
        layOutLegend(picture, drawing, panelsRight, drawing.planeTop, panelsBottom);
    drawing.height = legendBottom + G::underPlane - 8;
    return drawing;
}

}  // namespace plan_chart
