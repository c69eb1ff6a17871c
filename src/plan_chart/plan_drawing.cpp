#include "plan_chart/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "drawing/column_spans.h"
#include "drawing/ticks.h"
#include "families/number_style.h"

namespace plan_chart {

using G = PlanGeometry;

std::optional<Interval> centresAt(const std::vector<PlanePoint>& region, double intermediate) {
    std::optional<Interval> met;
    const auto take = [&](double centre) {
        if (!met) met = Interval{centre, centre};
        met->low = std::min(met->low, centre);
        met->high = std::max(met->high, centre);
    };
    for (std::size_t i = 0; i < region.size(); ++i) {
        const PlanePoint& p = region[i];
        const PlanePoint& q = region[(i + 1) % region.size()];
        const double left = std::min(p.intermediate, q.intermediate);
        const double right = std::max(p.intermediate, q.intermediate);
        if (intermediate < left || intermediate > right) continue;
        if (left == right) {
            take(p.centre);
            take(q.centre);
            continue;
        }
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
    if (!(to > from)) return axis;
    axis.low = from;
    axis.high = to;
    const double slack = (to - from) * 1e-9;
    std::erase_if(axis.ticks, [&](double t) { return t < from - slack || t > to + slack; });
    return axis;
}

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
    range.take(band.passbandLow - band.centreTo);
    range.take(band.passbandHigh - band.centreFrom);
    range.take(-band.channelHalfWidth);
    range.take(band.channelHalfWidth);
    return drawing::roundAxis(range.low, range.high, G::sliceTicks);
}

// Worst first (the highest level, then the lowest order), for the colours and the labels.
std::vector<std::size_t> rankedSpurs(const PlanBandPicture& band) {
    std::vector<std::size_t> order(band.spurs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PlanSpurPicture &p = band.spurs[a], &q = band.spurs[b];
        if (p.level != q.level) return p.level > q.level;
        return std::abs(p.n) + std::abs(p.m) < std::abs(q.n) + std::abs(q.m);
    });
    return order;
}

// Each pixel column's centres in the spur's regions, and the regions' corners.
drawing::ColumnSpans planeSpans(const PlanSpurPicture& spur, const drawing::Plot& plane) {
    drawing::ColumnSpans spans(plane.frame.width);
    for (int column = 0; column < plane.frame.width; ++column) {
        const double x =
            plane.x.low + (column + 0.5) / plane.frame.width * (plane.x.high - plane.x.low);
        for (const auto& region : spur.regions) {
            if (const auto met = centresAt(region, x)) {
                spans.add(column, x, met->low);
                spans.add(column, x, met->high);
            }
        }
    }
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
                                double intermediate) {
    drawing::ColumnSpans spans(slice.frame.width);
    std::vector<Interval> counting;
    for (const auto& region : spur.regions) {
        if (const auto met = centresAt(region, intermediate)) counting.push_back(*met);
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

std::string spurLabel(const PlanSpurPicture& spur) {
    return spur.name.empty() ? spurKey(spur) : spurKey(spur) + " " + spur.name;
}

void placeBandLabels(const PlanBandPicture& band, const std::vector<std::size_t>& ranked,
                     const std::optional<double>& slice, BandDrawing& drawing) {
    std::vector<drawing::ColumnSpans> plane, sliced;
    for (const std::size_t i : ranked) {
        plane.push_back(planeSpans(band.spurs[i], drawing.plane));
        if (slice && drawing.slice)
            sliced.push_back(sliceSpans(band.spurs[i], *drawing.slice, *slice));
    }
    const auto place = [&](const std::vector<drawing::ColumnSpans>& spans,
                           const drawing::Plot& plot,
                           std::optional<drawing::PlacedLabel> SpurDrawing::*into) {
        std::vector<drawing::LabelRequest> requests;
        for (std::size_t k = 0; k < ranked.size(); ++k) {
            const std::string& text = drawing.spurs[ranked[k]].label;
            requests.push_back({&spans[k], drawing::textWidth(text, drawing::labelFontSize)});
        }
        const auto placed = drawing::placeLabels(requests, plot, {});
        for (std::size_t k = 0; k < ranked.size(); ++k) drawing.spurs[ranked[k]].*into = placed[k];
    };
    place(plane, drawing.plane, &SpurDrawing::planeLabel);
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
        slice.x = exactAxis(band.centreFrom, band.centreTo, G::sliceTicks);
        slice.y = sliceDistanceAxis(band);
        drawing.slice = slice;
    }
    drawing.centreTitle =
        severalBands ? band.name + ": channel centre (MHz)" : "Channel centre (MHz)";
    const std::vector<std::size_t>& ranked = drawing.ranked = rankedSpurs(band);
    drawing.spurs.resize(band.spurs.size());
    for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
        SpurDrawing& spur = drawing.spurs[ranked[rank]];
        spur.key = spurKey(band.spurs[ranked[rank]]);
        spur.label = spurLabel(band.spurs[ranked[rank]]);
        spur.style = drawing::familyStyle(static_cast<int>(rank));
    }
    placeBandLabels(band, ranked, picture.slice, drawing);
    return drawing;
}

// The edges' labels: the lower edge's text inside the strip on its left, the upper edge's
// inside on its right; a strip too narrow for both gets one label "from – to" at its middle.
ZoneDrawing zoneDrawing(const PlanZonePicture& zone, const drawing::Plot& plane) {
    ZoneDrawing drawing;
    drawing.left = plane.xOf(zone.from);
    drawing.right = plane.xOf(zone.to);
    if (drawing.right - drawing.left < 1) {
        const double middle = (drawing.left + drawing.right) / 2;
        drawing.left = middle - 0.5;
        drawing.right = middle + 0.5;
    }
    const double glyph = G::edgeFontSize;  // the upright text's thickness, about its size
    if (drawing.right - drawing.left < 2 * glyph + 4) {
        drawing.labels.push_back({zone.fromText + " \u2013 " + zone.toText,
                                  (drawing.left + drawing.right + glyph * 0.7) / 2});
    } else {
        drawing.labels.push_back({zone.fromText, drawing.left + glyph});
        drawing.labels.push_back({zone.toText, drawing.right - 2});
    }
    return drawing;
}

int edgeLabelRoom(const PlanPicture& picture) {
    double widest = 0;
    for (const PlanZonePicture& zone : picture.zones) {
        widest = std::max(
            widest, drawing::textWidth(zone.fromText + " \u2013 " + zone.toText, G::edgeFontSize));
    }
    return static_cast<int>(std::ceil(widest)) + 8;
}

// The legend right of the panels: per band a heading when there are several, then its spurs
// worst first, in columns as tall as the rows of panels.
void layOutLegend(const PlanPicture& picture, PlanDrawing& drawing, int left, int top, int bottom) {
    const int rows = std::max(1, (bottom - top) / G::legendSpacing);
    int row = 0;
    double columnLeft = left, columnWidth = 0;
    const auto add = [&](int band, int spur, const std::string& text, double indent) {
        if (row == rows) {
            columnLeft += columnWidth + G::legendColumnGap;
            columnWidth = 0;
            row = 0;
        }
        drawing.legend.push_back(
            {band, spur, {columnLeft, top + row * double(G::legendSpacing)}, text});
        columnWidth = std::max(columnWidth, indent + drawing::textWidth(text, G::fontSize));
        ++row;
    };
    for (std::size_t b = 0; b < picture.bands.size(); ++b) {
        const PlanBandPicture& band = picture.bands[b];
        if (picture.bands.size() > 1) add(int(b), -1, band.name, 0);
        for (const std::size_t i : drawing.bands[b].ranked) {
            const PlanSpurPicture& spur = band.spurs[i];
            add(int(b), int(i),
                drawing.bands[b].spurs[i].label + ", " + families::shortestDoubleText(spur.level) +
                    " dBc",
                22);
        }
    }
    drawing.width = static_cast<int>(std::ceil(columnLeft + columnWidth)) + G::margin;
}

}  // namespace

PlanDrawing planDrawing(const PlanPicture& picture, bool slicePanel) {
    PlanDrawing drawing;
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
    drawing.fillOpacity = std::clamp(3.0 / std::max<std::size_t>(spurCount, 1), 0.08, 0.25);
    if (!drawing.bands.empty()) {
        for (const PlanZonePicture& zone : picture.zones) {
            drawing.zones.push_back(zoneDrawing(zone, drawing.bands.front().plane));
        }
    }
    const int panelsRight =
        G::plotLeft + G::planeWidth + (drawing.slicePanel ? G::sliceGap + G::sliceWidth : 0);
    layOutLegend(picture, drawing, panelsRight + G::legendGap, drawing.planeTop,
                 std::max(bottom, drawing.planeTop + G::planeHeight));
    drawing.width = std::max(drawing.width, panelsRight + G::margin);
    drawing.height = std::max(bottom, drawing.planeTop) + G::underPlane - 8;
    return drawing;
}

}  // namespace plan_chart
