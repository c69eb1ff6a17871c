/*
 * Turns a family analysis, a prepared layout and the gathered hit spans into a Drawing: the title
 * lines, the families in drawing order, the labels of both charts and the legend. drawingOf fills
 * it step by step, and later steps read what earlier ones set, so their order matters. Shapes,
 * names and legend entries are not stored but worked out on request from the analysis and the
 * spans, which the Drawing holds by pointer and which must therefore outlive it. Labels and legend
 * both lean on the same order, weakest spur first and the wanted last.
 */
#include "drawing/drawing.h"

#include <algorithm>
#include <functional>

#include "families/number_style.h"

namespace drawing {

namespace {

std::string hitsText(std::uint64_t hits) {
    return std::to_string(hits) + (hits == 1 ? " hit" : " hits");
}

std::string familiesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " family" : " families");
}

// The smallest and largest of one column over all families, with the file's texts.
struct Span {
    const families::Extent* low = nullptr;
    const families::Extent* high = nullptr;
};

// Strict comparisons keep the first family on a tie, and its text with it. An empty list leaves
// both pointers null, which rangeText would dereference, so titleOf asks for ranges only when
// there are families.
Span spanOf(const families::FamilyList& families,
            const families::Extent families::Family::*column) {
    Span span;
    for (const families::Family& family : families) {
        const families::Extent& extent = family.*column;
        if (!span.low || extent.lowValue < span.low->lowValue) span.low = &extent;
        if (!span.high || extent.highValue > span.high->highValue) span.high = &extent;
    }
    return span;
}

std::string rangeText(std::string_view name, const Span& span, families::Digits digits) {
    const std::string low =
        families::shownText(span.low->lowValue, span.low->lowText.text(), digits);
    const std::string high =
        families::shownText(span.high->highValue, span.high->highText.text(), digits);
    // The shown texts are compared, not the values, so ends that read alike give one number: "RF
    // 100 MHz" rather than "RF 100 to 100 MHz".
    return std::string(name) + " " + (low == high ? low : low + " to " + high) + " MHz";
}

std::string wantedLabel(const families::FamilyAnalysis& analysis) {
    const families::Product wanted = analysis.survey().wanted();
    return families::productLabel(families::shortestSingleText(wanted.n),
                                  families::shortestSingleText(wanted.m));
}

// Without a filter the text is empty and titleOf leaves the line out. With both, it reads like
// "Shown: 3 of 12 families, order at most 5 and level at least -60 dBc or unknown, and the
// wanted".
std::string filterText(const families::FamilyAnalysis& analysis) {
    const families::AnalysisOptions& options = analysis.options();
    std::vector<std::string> filters;
    if (options.maxOrder)
        filters.push_back("order at most " + families::shortestDoubleText(*options.maxOrder));
    if (options.below) {
        filters.push_back("level at least " + families::shortestDoubleText(*options.below) +
                          " dBc or unknown");
    }
    if (filters.empty()) return "";
    std::string text = "Shown: " + std::to_string(analysis.keptCount()) + " of " +
                       familiesText(analysis.summary().families().size()) + ", ";
    for (std::size_t i = 0; i < filters.size(); ++i) text += (i ? " and " : "") + filters[i];
    return text + ", and the wanted";
}

std::vector<std::string> titleOf(const families::FamilyAnalysis& analysis,
                                 const ChartOptions& options) {
    std::vector<std::string> title = {"Spur chart: " + options.fileName};
    const families::FamilyList& families = analysis.summary().families();
    std::string holds =
        hitsText(analysis.summary().hitCount()) + " in " + familiesText(families.size());
    if (!families.empty()) {
        holds += "; " + rangeText("RF", spanOf(families, &families::Family::rf), options.digits) +
                 ", " + rangeText("LO", spanOf(families, &families::Family::lo), options.digits) +
                 ", " +
                 rangeText("IF", spanOf(families, &families::Family::intermediate), options.digits);
    }
    title.push_back(holds);
    if (std::string filters = filterText(analysis); !filters.empty()) {
        title.push_back(std::move(filters));
    }
    return title;
}

// The families in drawing order, the weakest spur first and the wanted last.
std::vector<FamilyDrawing> familiesOf(const families::FamilyAnalysis& analysis) {
    const std::vector<int> strongestFirst = analysis.keptByStrength();
    std::vector<FamilyDrawing> drawings;
    drawings.reserve(strongestFirst.size() + 1);
    // Counts down in int, so an empty list starts at -1 and the loop does not run. Strongest-first
    // families 4, 7, 2 are drawn as 2, 7, 4 with ranks 2, 1, 0; the wanted follows with rank -1.
    for (int rank = static_cast<int>(strongestFirst.size()) - 1; rank >= 0; --rank) {
        drawings.push_back({strongestFirst[rank], rank});
    }
    if (analysis.wantedFamily() >= 0) drawings.push_back({analysis.wantedFamily(), -1});
    return drawings;
}

// What labels should leave uncovered: the small families (their dots, bars and regions under
// this size in both directions), which a label's halo could hide whole.
constexpr double smallShape = 24;

// `owner` is the index of the family's label request, or noOwner, and goes with each box so that
// the box says whose shape it is.
void addObstacles(const Shape& shape, std::size_t owner, Obstacles& obstacles) {
    for (const Point& dot : shape.dots) {
        obstacles.add({dot.x - dotDiameter / 2, dot.y - dotDiameter / 2, dotDiameter, dotDiameter},
                      owner);
    }
    for (const Shape::Bar& bar : shape.bars) {
        obstacles.add({bar.x - capWidth / 2, bar.top, capWidth, bar.bottom - bar.top}, owner);
    }
    for (const auto& outline : shape.outlines) {
        Box box{outline[0].x, outline[0].y, 0, 0};
        for (const Point& p : outline) {
            // The far edges are read before left and top move, since width and height are then
            // rebuilt from them.
            const double right = std::max(box.right(), p.x), bottom = std::max(box.bottom(), p.y);
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.width = right - box.left;
            box.height = bottom - box.top;
        }
        // A region that is wide or tall enough is left out, so labels may lie on it.
        if (box.width < smallShape && box.height < smallShape) obstacles.add(box, owner);
    }
}

// Labels go in the order of importance: the wanted, then the strongest spur first; only the
// first `mostLabels` families with hits on the chart ask for one.
std::vector<FamilyLabel> chartLabels(const Drawing& drawing, bool spur) {
    const HitSpans& regions = *drawing.regions;
    const int n = static_cast<int>(drawing.families.size());
    std::vector<LabelRequest> requests;
    std::vector<int> requesting;  // the drawing of each request, from the last drawn
    for (int i = n - 1; i >= 0 && requests.size() < mostLabels; --i) {
        const FamilyDrawing& f = drawing.families[i];
        const ColumnSpans* spans =
            spur ? regions.spurSpans(f.family) : regions.distanceSpans(f.family);
        // A family without hits on this chart takes none of the `mostLabels` requests.
        if (!spans) continue;
        requests.push_back({spans, textWidth(drawing.label(f), labelFontSize)});
        requesting.push_back(i);
    }
    const auto requestOf = [&](int i) {
        // `requesting` descends, hence std::greater. With 5, 4, 2 in it, drawing 4 is request 1,
        // while drawing 3 stops at the 2 and has no owner.
        const auto at = std::lower_bound(requesting.begin(), requesting.end(), i, std::greater<>());
        return at != requesting.end() && *at == i
                   ? static_cast<std::size_t>(at - requesting.begin())
                   : noOwner;
    };
    Obstacles obstacles;
    for (int i = 0; i < n; ++i) {
        const FamilyDrawing& f = drawing.families[i];
        // Families that asked for no label are obstacles too, under noOwner.
        addObstacles(spur ? drawing.spurShape(f) : drawing.distanceShape(f), requestOf(i),
                     obstacles);
    }
    const auto places = placeLabels(requests, spur ? drawing.spur : drawing.distance, obstacles);
    std::vector<FamilyLabel> labels;
    for (std::size_t k = 0; k < requests.size(); ++k) {
        if (places[k]) labels.push_back({requesting[k], *places[k]});
    }
    std::sort(labels.begin(), labels.end(),
              [](const FamilyLabel& a, const FamilyLabel& b) { return a.drawing < b.drawing; });
    return labels;
}

// Sets the legend's columns, each as wide as the widest entry, and makes the picture wide
// enough for them.
void arrangeLegend(Drawing& drawing, const ChartOptions& options, bool hasWanted) {
    // The families, band and guard must already be in the drawing, as the legend texts read them.
    const PictureGeometry& g = drawing.geometry;
    Legend& legend = drawing.legend;
    legend.wantedDrawn = hasWanted;
    legend.spurs = drawing.families.size() - (hasWanted ? 1 : 0);
    legend.band = options.band.has_value();
    // The first entry is always there, as the wanted or as the note that it has no hits; the guard
    // counts only with the wanted drawn. With 10 spurs, a band and a guard the size is 1 + 10 + 1
    // + 1 = 13.
    legend.size = 1 + legend.spurs + (legend.band ? 1 : 0) + (options.guard && hasWanted ? 1 : 0);
    double widest = 0;
    for (std::size_t r = 0; r < legend.size; ++r) {
        widest =
            std::max(widest, textWidth(drawing.legendText(drawing.legendEntry(r)), g.fontSize));
    }
    legend.columnWidth = g.legendTextIndent + static_cast<int>(widest) + g.legendColumnGap;
    legend.perColumn = (g.height() - g.legendTop - g.legendMargin) / g.legendSpacing;
    const std::size_t perColumn = static_cast<std::size_t>(legend.perColumn);
    // Rounded up: 13 entries at 10 a column give (13 + 9) / 10 = 2 columns.
    const int columns = static_cast<int>((legend.size + perColumn - 1) / perColumn);
    drawing.width = g.legendLeft() + columns * legend.columnWidth + g.legendMargin;
    drawing.height = g.height();
}

void setDistanceAxis(Drawing& drawing, const families::FamilyAnalysis& analysis,
                     const PictureLayout& frame, const HitSpans& regions,
                     const ChartOptions& options) {
    const std::string wanted = wantedLabel(analysis);
    drawing.distanceHeading = "Distance to the wanted " + wanted + " at the same LO and IF";
    if (!frame.hasWanted) {
        drawing.distanceNote = "No distance chart: the file holds no hit of the wanted " + wanted;
        return;
    }
    const double guard = options.guard.value_or(0);
    // The axis takes in 0 and both guard limits whatever the hits: a guard of 5 with distances
    // from -2 to 12 gives -5 to 12.
    double low = std::min(-guard, 0.0), high = std::max(guard, 0.0);
    if (regions.anyDistance()) {
        low = std::min(low, regions.smallestDistance());
        high = std::max(high, regions.largestDistance());
    } else {
        drawing.distanceNote = "No spur shares an LO and IF with the wanted " + wanted;
    }
    drawing.distance.y = roundAxis(low, high, PictureGeometry::distanceTicks);
}

}  // namespace

// Built from the values, so the key does not depend on how the file writes the numbers;
// Drawing::label uses the file's texts instead.
std::string familyKey(const families::Family& family) {
    return families::shortestSingleText(family.n) + "," + families::shortestSingleText(family.m);
}

std::string Drawing::key(const FamilyDrawing& family) const {
    return familyKey(analysis->summary().families()[family.family]);
}

std::string Drawing::label(const FamilyDrawing& family) const {
    const families::Family& f = analysis->summary().families()[family.family];
    return families::productLabel(f.nText.text(), f.mText.text());
}

std::string Drawing::details(const FamilyDrawing& family) const {
    const families::Family& f = analysis->summary().families()[family.family];
    const families::FamilyFacts& facts = analysis->facts()[family.family];
    std::string text =
        "order " + families::shortestSingleText(facts.order) + ", " + hitsText(f.hits);
    // A family of unknown level shows its order and hits alone, as in "order 3, 1 hit".
    if (facts.level) text += ", " + families::shortestDoubleText(*facts.level) + " dBc";
    return text;
}

// Worked out anew at each call from the grid and the axes, so drawingOf sets both before the
// labels ask for shapes. Null spans, from a family without hits on the chart, give an empty shape.
Shape Drawing::spurShape(const FamilyDrawing& family) const {
    const ColumnSpans* spans = regions->spurSpans(family.family);
    return spans ? shapeOf(*spans, spurGrid, spur) : Shape{};
}

Shape Drawing::distanceShape(const FamilyDrawing& family) const {
    const ColumnSpans* spans = regions->distanceSpans(family.family);
    return spans && hasWanted ? shapeOf(*spans, distanceGrid, distance) : Shape{};
}

LegendEntry Drawing::legendEntry(std::size_t r) const {
    using Kind = LegendEntry::Kind;
    const std::size_t perColumn = static_cast<std::size_t>(legend.perColumn);
    // Entries fill a column downwards before the next begins: at 10 a column, entry 12 goes to
    // column 1, row 2, both counted from 0.
    const Point marker{
        static_cast<double>(geometry.legendLeft() +
                            static_cast<int>(r / perColumn) * legend.columnWidth),
        static_cast<double>(geometry.legendTop +
                            static_cast<int>(r % perColumn) * PictureGeometry::legendSpacing)};
    if (r == 0) {
        return legend.wantedDrawn
                   ? LegendEntry{Kind::family, static_cast<int>(families.size()) - 1, marker}
                   : LegendEntry{Kind::absentWanted, -1, marker};
    }
    // Turns the drawing order round so that the strongest spur comes first: of 10 spurs, entry 1
    // is drawing 9 and entry 10 is drawing 0.
    if (r <= legend.spurs) return {Kind::family, static_cast<int>(legend.spurs - r), marker};
    // The entry after the spurs is the band if there is one; otherwise, and after the band, it is
    // the guard.
    return {r == legend.spurs + 1 && legend.band ? Kind::band : Kind::guard, -1, marker};
}

// Reads band and guard without a check, which holds because arrangeLegend counts an entry for each
// only when it is set.
std::string Drawing::legendText(const LegendEntry& entry) const {
    using Kind = LegendEntry::Kind;
    switch (entry.kind) {
        case Kind::family: {
            const FamilyDrawing& f = families[entry.drawing];
            return label(f) + (f.wanted() ? ", wanted (" : " (") + details(f) + ")";
        }
        case Kind::absentWanted: return wantedLabel(*analysis) + ", wanted: no hits";
        case Kind::band:
            return "passband " + families::shortestDoubleText(band->low) + " to " +
                   families::shortestDoubleText(band->high) + " MHz";
        case Kind::guard: return "guard \u00b1" + families::shortestDoubleText(*guard) + " MHz";
    }
    return "";
}

Drawing drawingOf(const families::FamilyAnalysis& analysis, const ChartOptions& options,
                  const PictureLayout& frame, const HitSpans& regions) {
    Drawing drawing;
    drawing.analysis = &analysis;
    drawing.regions = &regions;
    drawing.title = titleOf(analysis, options);
    drawing.hasHits = frame.hasHits;
    if (!frame.hasHits) {
        // Tells a file without hits from one whose families the filters left out.
        drawing.emptyNote = analysis.summary().hitCount() == 0
                                ? "No hits: the file lists no product inside the band"
                                : "No family is left to draw after the filters";
        drawing.width = PictureGeometry::emptyWidth;
        drawing.height = PictureGeometry::emptyHeight;
        return drawing;
    }
    drawing.geometry = frame.geometry;
    drawing.acrossName = frame.across == Across::lo ? "LO" : "IF";
    drawing.spur = frame.spur;
    drawing.distance = frame.distance;
    drawing.band = options.band;
    drawing.guard = options.guard;
    drawing.hasWanted = frame.hasWanted;
    setDistanceAxis(drawing, analysis, frame, regions, options);
    drawing.families = familiesOf(analysis);
    // Fills get fainter the more families there are, within limits: 3 families give 0.3, cut to
    // 0.25; 9 give 0.1; 100 give 0.009, raised to 0.06.
    drawing.fillOpacity =
        std::clamp(0.9 / static_cast<double>(drawing.families.size()), 0.06, 0.25);
    // Both grids must be set before chartLabels, whose obstacles come from shapes cut by them.
    drawing.spurGrid = GridColumns(regions.spurGrid());
    drawing.distanceGrid = GridColumns(regions.distanceGrid());
    drawing.spurLabels = chartLabels(drawing, true);
    if (frame.hasWanted) drawing.distanceLabels = chartLabels(drawing, false);
    arrangeLegend(drawing, options, frame.hasWanted);
    return drawing;
}

}  // namespace drawing
