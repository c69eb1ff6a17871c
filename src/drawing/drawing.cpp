#include "drawing/drawing.h"

#include <algorithm>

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
    return std::string(name) + " " + (low == high ? low : low + " to " + high) + " MHz";
}

std::string wantedLabel(const families::FamilyAnalysis& analysis) {
    const families::Product wanted = analysis.survey().wanted();
    return families::productLabel(families::shortestSingleText(wanted.n),
                                  families::shortestSingleText(wanted.m));
}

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

std::string detailsOf(const families::Family& family, const families::FamilyFacts& facts) {
    std::string details =
        "order " + families::shortestSingleText(facts.order) + ", " + hitsText(family.hits);
    if (facts.level) details += ", " + families::shortestDoubleText(*facts.level) + " dBc";
    return details;
}

// The families in drawing order, the weakest spur first and the wanted last, each with its
// style by strength.
std::vector<FamilyDrawing> familiesOf(const families::FamilyAnalysis& analysis) {
    const families::FamilyList& families = analysis.summary().families();
    const std::vector<int> strongestFirst = analysis.keptByStrength();
    std::vector<FamilyDrawing> drawings;
    drawings.reserve(strongestFirst.size() + 1);  // no copy of them all as the vector grows
    const auto add = [&](int family, FamilyStyle style) {
        FamilyDrawing& drawing = drawings.emplace_back();
        drawing.family = family;
        drawing.key = familyKey(families[family]);
        drawing.label =
            families::productLabel(families[family].nText.text(), families[family].mText.text());
        drawing.details = detailsOf(families[family], analysis.facts()[family]);
        drawing.wanted = analysis.facts()[family].wanted;
        drawing.style = style;
    };
    for (int rank = static_cast<int>(strongestFirst.size()) - 1; rank >= 0; --rank) {
        add(strongestFirst[rank], familyStyle(rank));
    }
    if (analysis.wantedFamily() >= 0) add(analysis.wantedFamily(), {wantedColour, ""});
    return drawings;
}

// What labels should leave uncovered: the small families (their dots, bars and regions under
// this size in both directions), which a label's halo could hide whole.
constexpr double smallShape = 24;

// `owners`: the label request of each drawing.
std::vector<Obstacle> obstaclesOf(const std::vector<FamilyDrawing>& drawings,
                                  const std::vector<std::size_t>& owners, bool spur) {
    std::vector<Obstacle> obstacles;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const Shape& shape = spur ? drawings[i].spurShape : drawings[i].distanceShape;
        const std::size_t owner = owners[i];
        for (const Point& dot : shape.dots) {
            obstacles.push_back(
                {{dot.x - dotDiameter / 2, dot.y - dotDiameter / 2, dotDiameter, dotDiameter},
                 owner});
        }
        for (const Shape::Bar& bar : shape.bars) {
            obstacles.push_back(
                {{bar.x - capWidth / 2, bar.top, capWidth, bar.bottom - bar.top}, owner});
        }
        for (const auto& outline : shape.outlines) {
            Box box{outline[0].x, outline[0].y, 0, 0};
            for (const Point& p : outline) {
                const double right = std::max(box.right(), p.x),
                             bottom = std::max(box.bottom(), p.y);
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.width = right - box.left;
                box.height = bottom - box.top;
            }
            if (box.width < smallShape && box.height < smallShape) {
                obstacles.push_back({box, owner});
            }
        }
    }
    return obstacles;
}

// Labels go in the order of importance: the wanted, then the strongest spur first.
void placeAllLabels(Drawing& drawing, const HitSpans& regions, bool distanceShown) {
    // Drawing i is request n - 1 - i.
    const std::size_t n = drawing.families.size();
    std::vector<std::size_t> owners(n);
    for (std::size_t i = 0; i < n; ++i) owners[i] = n - 1 - i;
    for (const bool spur : {true, false}) {
        if (!spur && !distanceShown) continue;
        std::vector<LabelRequest> requests;
        for (std::size_t k = 0; k < n; ++k) {
            const FamilyDrawing& f = drawing.families[n - 1 - k];
            requests.push_back(
                {spur ? regions.spurSpans(f.family) : regions.distanceSpans(f.family),
                 textWidth(f.label, labelFontSize)});
        }
        const auto boxes = placeLabels(requests, spur ? drawing.spur : drawing.distance,
                                       obstaclesOf(drawing.families, owners, spur));
        for (std::size_t k = 0; k < n; ++k) {
            FamilyDrawing& f = drawing.families[n - 1 - k];
            (spur ? f.spurLabel : f.distanceLabel) = boxes[k];
        }
    }
}

// The legend's entries in reading order: the wanted (or its absence), the spurs strongest
// first, then the band and the guard; their places are left to `arrangeLegend`.
std::vector<LegendEntry> legendEntries(const Drawing& drawing,
                                       const families::FamilyAnalysis& analysis,
                                       const ChartOptions& options, bool hasWanted) {
    using Kind = LegendEntry::Kind;
    std::vector<LegendEntry> entries;
    const int familyCount = static_cast<int>(drawing.families.size());
    if (hasWanted) {
        const FamilyDrawing& wanted = drawing.families.back();
        entries.push_back({Kind::family,
                           familyCount - 1,
                           wanted.label + ", wanted (" + wanted.details + ")",
                           {}});
    } else {
        entries.push_back(
            {Kind::absentWanted, -1, wantedLabel(analysis) + ", wanted: no hits", {}});
    }
    for (int i = familyCount - (hasWanted ? 2 : 1); i >= 0; --i) {
        const FamilyDrawing& f = drawing.families[i];
        entries.push_back({Kind::family, i, f.label + " (" + f.details + ")", {}});
    }
    if (options.band) {
        entries.push_back({Kind::band,
                           -1,
                           "passband " + families::shortestDoubleText(options.band->low) + " to " +
                               families::shortestDoubleText(options.band->high) + " MHz",
                           {}});
    }
    if (options.guard && hasWanted) {
        entries.push_back({Kind::guard,
                           -1,
                           "guard \u00b1" + families::shortestDoubleText(*options.guard) + " MHz",
                           {}});
    }
    return entries;
}

// Fills the legend's columns top to bottom beside the charts, each as wide as the widest
// entry, and makes the picture wide enough for them.
void arrangeLegend(Drawing& drawing, std::vector<LegendEntry> entries) {
    const PictureGeometry& g = drawing.geometry;
    double widest = 0;
    for (const LegendEntry& entry : entries) {
        widest = std::max(widest, textWidth(entry.text, g.fontSize));
    }
    const int columnWidth = g.legendTextIndent + static_cast<int>(widest) + g.legendColumnGap;
    const int perColumn = (g.height() - g.legendTop - g.legendMargin) / g.legendSpacing;
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const int column = static_cast<int>(r) / perColumn, row = static_cast<int>(r) % perColumn;
        entries[r].marker = {static_cast<double>(g.legendLeft() + column * columnWidth),
                             static_cast<double>(g.legendTop + row * g.legendSpacing)};
    }
    const int columns = (static_cast<int>(entries.size()) + perColumn - 1) / perColumn;
    drawing.legend = std::move(entries);
    drawing.width = g.legendLeft() + columns * columnWidth + g.legendMargin;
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

std::string familyKey(const families::Family& family) {
    return families::shortestSingleText(family.n) + "," + families::shortestSingleText(family.m);
}

Drawing drawingOf(const families::FamilyAnalysis& analysis, const ChartOptions& options,
                  const PictureLayout& frame, const HitSpans& regions) {
    Drawing drawing;
    drawing.title = titleOf(analysis, options);
    drawing.hasHits = frame.hasHits;
    if (!frame.hasHits) {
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
    setDistanceAxis(drawing, analysis, frame, regions, options);
    drawing.families = familiesOf(analysis);
    drawing.fillOpacity =
        std::clamp(0.9 / static_cast<double>(drawing.families.size()), 0.06, 0.25);
    const GridColumns spurGrid(regions.spurGrid()), distanceGrid(regions.distanceGrid());
    for (FamilyDrawing& f : drawing.families) {
        if (const ColumnSpans* spans = regions.spurSpans(f.family)) {
            f.spurShape = shapeOf(*spans, spurGrid, drawing.spur);
        }
        if (const ColumnSpans* spans = regions.distanceSpans(f.family); spans && frame.hasWanted) {
            f.distanceShape = shapeOf(*spans, distanceGrid, drawing.distance);
        }
    }
    placeAllLabels(drawing, regions, frame.hasWanted);
    arrangeLegend(drawing, legendEntries(drawing, analysis, options, frame.hasWanted));
    return drawing;
}

}  // namespace drawing
