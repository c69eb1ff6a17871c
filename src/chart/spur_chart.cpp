/*
 * Lays out and writes the spur chart as SVG, with LO across and RF upwards. ChartLayout first
 * fixes colours, axes, legend and picture size from the finished family summary. PointThinner then
 * takes the hits one at a time and keeps one point per family and pixel, using the layout's
 * scales. Last, writeChart sends the parts through SvgWriter from back to front. The layout, the
 * thinner and the writer share family indices, so all three must be given the same summary.
 */
#include "chart/spur_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chart {

namespace {

// The drawing's fixed measures, in pixels (one SVG unit each).
constexpr int plotLeft = 90;
constexpr int plotTop = 70;
constexpr int plotWidth = 640;
constexpr int plotHeight = 480;
constexpr int legendLeft = plotLeft + plotWidth + 30;
constexpr int legendTop = plotTop + 10;
constexpr int legendSpacing = 20;
constexpr int legendTextOffset = 16;
constexpr int characterWidth = 7;  // a generous width of a 12 px sans-serif character
constexpr int ticksPerAxis = 8;
constexpr double pointRadius = 3;

constexpr const char* wantedColour = "#888888";
constexpr const char* bandEdgeColour = "#000000";
constexpr const char* bandFillColour = "#fff6cc";
constexpr const char* gridColour = "#e6e6e6";

// Well apart from each other, from the wanted grey, the band's black and the pale band fill.
constexpr const char* palette[] = {"#1f6fd0", "#d62020", "#1e9e3a", "#ff8c00", "#8a3fc8",
                                   "#00a6b8", "#e0409a", "#8b5a2b", "#a8b400", "#00008b"};

// Beyond the palette: hues spread by the golden angle, at one lightness and saturation.
std::string spreadColour(int index) {
    // The first index past the palette is 10: 1375.08 degrees wraps to a hue of 295.08, which
    // falls in case 4 below and comes out as #ae1bbb.
    const double hue = std::fmod(index * 137.508, 360.0);
    const double s = 0.75, l = 0.42;
    // The usual HSL to RGB conversion: c is the spread between the strongest and weakest channel,
    // x the middle channel, and m lifts all three to the wanted lightness.
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    // Room for '#', six digits and the terminating zero. With these fixed s and l no channel
    // exceeds 187, so each takes exactly two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>((r + m) * 255 + 0.5),
                  static_cast<int>((g + m) * 255 + 0.5), static_cast<int>((b + m) * 255 + 0.5));
    return text;
}

// The index counts spurs only, from 0, and goes on to spreadColour without the palette size taken
// off.
std::string familyColour(int spurIndex) {
    constexpr int paletteSize = static_cast<int>(std::size(palette));
    return spurIndex < paletteSize ? palette[spurIndex] : spreadColour(spurIndex);
}

std::string hitsText(std::uint64_t hits) {
    return std::to_string(hits) + (hits == 1 ? " hit" : " hits");
}

// Makes text fit for both element content and double-quoted attributes. Each input character is
// replaced once, so the '&' of an inserted entity is not escaped again: "A<B & C" becomes "A&lt;B
// &amp; C".
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Characters as the legend's width counts them: UTF-8 continuation bytes are no characters.
int shownLength(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx; counting the others gives one per code point, so
    // a two-byte letter adds 1, not 2.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// Up to ten significant digits without trailing zeros, so 70.5 reads "70.5" and 100 reads "100".
std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string bandText(const Band& band) {
    return "band edges " + numberText(band.low) + " and " + numberText(band.high) + " MHz";
}

}  // namespace

// The order matters: the wanted family's index decides the colours, and placeLegend uses both,
// along with the options. The legend's text in turn sets the picture's width and height.
ChartLayout::ChartLayout(const FamilySummary& summary, const ChartOptions& options)
    : options_(options), plot_{plotLeft, plotTop, plotWidth, plotHeight} {
    const std::vector<Family>& families = summary.families();
    wantedFamily_ = summary.indexOf(options.wantedN, options.wantedM);
    int spurIndex = 0;
    for (int i = 0; i < static_cast<int>(families.size()); ++i) {
        // One colour per family, in the summary's order. The wanted product uses up no palette
        // entry: if it stands at index 1, families 0 and 2 get palette entries 0 and 1.
        colours_.push_back(i == wantedFamily_ ? wantedColour : familyColour(spurIndex++));
    }
    // Without families there is no first range to start from, so the axes and legend are left
    // unfilled and a small fixed picture is set for the message alone.
    if (families.empty()) {
        width_ = 760;
        height_ = 200;
        return;
    }

    // Starting from the first family rather than from zero keeps 0 out of the range unless the
    // data reach it.
    double loLow = families[0].lo.lowValue, loHigh = families[0].lo.highValue;
    double rfLow = families[0].rf.lowValue, rfHigh = families[0].rf.highValue;
    for (const Family& family : families) {
        loLow = std::min(loLow, family.lo.lowValue);
        loHigh = std::max(loHigh, family.lo.highValue);
        rfLow = std::min(rfLow, family.rf.lowValue);
        rfHigh = std::max(rfHigh, family.rf.highValue);
    }
    // Widening the range keeps both band edges in view when the hits fill only part of the band:
    // hits from 102 to 105 in a band of 100 to 110 give 100 to 110.
    if (options.band) {
        rfLow = std::min(rfLow, options.band->low);
        rfHigh = std::max(rfHigh, options.band->high);
    }
    loAxis_ = roundAxis(loLow, loHigh, ticksPerAxis);
    rfAxis_ = roundAxis(rfLow, rfHigh, ticksPerAxis);
    placeLegend(summary);
}

// Builds the legend rows, the wanted product first and the spurs after it in the summary's order,
// then sizes the picture to hold them. SvgWriter::legend adds the band line and the note below
// these rows, so the space reserved here has to match what it draws.
void ChartLayout::placeLegend(const FamilySummary& summary) {
    const std::vector<Family>& families = summary.families();
    const auto add = [&](int family, std::string text, std::string colour) {
        // The row follows from the number of entries already added: the third lands at 80 + 2 * 20
        // = 120.
        const int row = legendTop + static_cast<int>(legend_.size()) * legendSpacing;
        legend_.push_back({family, std::move(text), std::move(colour), {legendLeft + 6, row}});
    };
    const auto labelOf = [&](const Family& family) {
        return productLabel(family.nText, family.mText);
    };
    if (wantedFamily_ >= 0) {
        const Family& wanted = families[wantedFamily_];
        add(wantedFamily_, labelOf(wanted) + ", wanted (" + hitsText(wanted.hits) + ")",
            wantedColour);
    } else {
        const std::string n = numberText(options_.wantedN), m = numberText(options_.wantedM);
        // The wanted product keeps its row even without hits. Its family is then -1, which must
        // not be used as an index.
        add(-1, productLabel(n, m) + ", wanted: no hits", wantedColour);
    }
    for (int i = 0; i < static_cast<int>(families.size()); ++i) {
        if (i == wantedFamily_) continue;
        add(i, labelOf(families[i]) + " (" + hitsText(families[i].hits) + ")", colours_[i]);
    }

    // The width must suit the longest text of any kind, including the note and the band line,
    // which are not legend entries.
    int longest = shownLength(thinningNote);
    for (const LegendEntry& entry : legend_) longest = std::max(longest, shownLength(entry.text));
    if (options_.band) longest = std::max(longest, shownLength(bandText(*options_.band)));
    // An estimate from character counts, as no font is measured here: a longest text of 30
    // characters gives 760 + 16 + 210 + 20 = 1006 pixels.
    width_ = legendLeft + legendTextOffset + longest * characterWidth + 20;
    const int legendRows = static_cast<int>(legend_.size()) + (options_.band ? 1 : 0) + 1;
    // The plot with its axis labels needs 620 pixels. Up to 26 legend rows fit in that; a 27th
    // raises the height to 640.
    height_ = std::max(plotTop + plotHeight + 70, legendTop + legendRows * legendSpacing + 20);
}

double ChartLayout::xOf(double lo) const { return plot_.left + loAxis_.fraction(lo) * plot_.width; }

// The fraction is turned over because SVG's y grows downwards: the axis's low end lands at 550 and
// its high end at 70.
double ChartLayout::yOf(double rf) const {
    return plot_.top + (1 - rfAxis_.fraction(rf)) * plot_.height;
}

// Cells are whole pixels of the picture, not of the plot frame, so an x of 410.7 gives column 410.
// The half pixel to the cell's centre is added when the point is drawn.
PixelCell ChartLayout::cellOf(double lo, double rf) const {
    return {static_cast<int>(std::floor(xOf(lo))), static_cast<int>(std::floor(yOf(rf)))};
}

// Both lists get one slot per family at once, so the summary must be complete before the thinner
// is made.
PointThinner::PointThinner(const ChartLayout& layout, const FamilySummary& summary)
    : layout_(layout),
      summary_(summary),
      taken_(summary.families().size()),
      points_(summary.families().size()) {}

void PointThinner::take(const Hit& hit) {
    const std::vector<Family>& families = summary_.families();
    // Remembers the last family, so a stretch of hits from one family needs a single lookup. A
    // failed lookup leaves a negative index, which makes the next hit search again.
    if (lastFamily_ < 0 || families[lastFamily_].n != hit.loHarmonic.value ||
        families[lastFamily_].m != hit.ifHarmonic.value) {
        lastFamily_ = summary_.indexOf(hit.loHarmonic.value, hit.ifHarmonic.value);
    }
    if (lastFamily_ < 0) return;  // a file that changed between the two readings
    const PixelCell cell = layout_.cellOf(hit.loFrequency.value, hit.rfFrequency.value);
    // Packs the cell into one number, column in the upper half and row in the lower: column 2, row
    // 5 gives 2 * 2^32 + 5. Going through 32 unsigned bits stops a negative row from spreading its
    // sign over the column.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.column)) << 32) |
        static_cast<std::uint32_t>(cell.row);
    // The insertion tells whether the cell is new to this family; later hits there add nothing.
    // Other families keep their own sets, so one cell can hold a point of each.
    if (taken_[lastFamily_].insert(key).second) points_[lastFamily_].push_back(cell);
}

namespace {

// Writes the SVG elements; each function draws one part of the chart.
class SvgWriter {
public:
    // Keeps references only, so the stream and the layout must outlive the writer.
    SvgWriter(std::ostream& out, const ChartLayout& layout) : out_(out), layout_(layout) {}

    // Opens the root element, which footer closes. The white ground comes first because SVG paints
    // in document order and it would cover whatever was written before it.
    void header() {
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << layout_.width()
             << "\" height=\"" << layout_.height() << "\" viewBox=\"0 0 " << layout_.width() << ' '
             << layout_.height()
             << "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" "
                "font-size=\"12\">\n"
             << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    }

    void title(const std::string& subtitle) {
        out_ << "<text x=\"" << plotLeft << "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">"
             << escaped("Spur chart: " + layout_.options().title) << "</text>\n"
             << "<text x=\"" << plotLeft << "\" y=\"50\">" << escaped(subtitle) << "</text>\n";
    }

    void noHits() {
        std::string message = "No hits: the file lists no product inside the band";
        if (layout_.options().band) message += " (" + bandText(*layout_.options().band) + ")";
        out_ << "<text x=\"" << layout_.width() / 2 << "\" y=\"130\" text-anchor=\"middle\" "
             << "font-size=\"16\">" << escaped(message) << ".</text>\n";
    }

    // The band's fill goes under the grid, its edges over it.
    void bandFill() {
        const auto& band = layout_.options().band;
        if (!band) return;
        const Rectangle& plot = layout_.plot();
        // The higher RF has the smaller y, so the height below is positive as long as the band's
        // low edge is below its high edge.
        const double top = layout_.yOf(band->high), bottom = layout_.yOf(band->low);
        out_ << "<rect x=\"" << plot.left << "\" y=\"" << top << "\" width=\"" << plot.width
             << "\" height=\"" << bottom - top << "\" fill=\"" << bandFillColour << "\"/>\n";
    }

    void bandEdges() {
        const auto& band = layout_.options().band;
        if (!band) return;
        const Rectangle& plot = layout_.plot();
        for (const double y : {layout_.yOf(band->high), layout_.yOf(band->low)}) {
            out_ << "<line x1=\"" << plot.left << "\" y1=\"" << y << "\" x2=\""
                 << plot.left + plot.width << "\" y2=\"" << y << "\" stroke=\"" << bandEdgeColour
                 << "\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\"/>\n";
        }
    }

    void axes() {
        const Rectangle& plot = layout_.plot();
        const int right = plot.left + plot.width, bottom = plot.top + plot.height;
        for (const double lo : layout_.loAxis().ticks) {
            // Each tick gives a grid line across the frame, a short mark outside it and a label
            // under the mark.
            const double x = layout_.xOf(lo);
            out_ << "<line x1=\"" << x << "\" y1=\"" << plot.top << "\" x2=\"" << x << "\" y2=\""
                 << bottom << "\" stroke=\"" << gridColour << "\"/>\n"
                 << "<line x1=\"" << x << "\" y1=\"" << bottom << "\" x2=\"" << x << "\" y2=\""
                 << bottom + 5 << "\" stroke=\"#000000\"/>\n"
                 << "<text x=\"" << x << "\" y=\"" << bottom + 20 << "\" text-anchor=\"middle\">"
                 << tickText(lo, layout_.loAxis().decimals) << "</text>\n";
        }
        for (const double rf : layout_.rfAxis().ticks) {
            const double y = layout_.yOf(rf);
            out_ << "<line x1=\"" << plot.left << "\" y1=\"" << y << "\" x2=\"" << right
                 << "\" y2=\"" << y << "\" stroke=\"" << gridColour << "\"/>\n"
                 << "<line x1=\"" << plot.left - 5 << "\" y1=\"" << y << "\" x2=\"" << plot.left
                 << "\" y2=\"" << y << "\" stroke=\"#000000\"/>\n"
                 << "<text x=\"" << plot.left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
                 << tickText(rf, layout_.rfAxis().decimals) << "</text>\n";
        }
        // The frame follows the grid so that the pale lines do not cover its border.
        out_ << "<rect x=\"" << plot.left << "\" y=\"" << plot.top << "\" width=\"" << plot.width
             << "\" height=\"" << plot.height << "\" fill=\"none\" stroke=\"#000000\"/>\n"
             << "<text x=\"" << plot.left + plot.width / 2 << "\" y=\"" << bottom + 45
             << "\" text-anchor=\"middle\" font-size=\"14\">LO (MHz)</text>\n"
             << "<text x=\"20\" y=\"" << plot.top + plot.height / 2
             << "\" text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 20 "
             << plot.top + plot.height / 2 << ")\">RF (MHz)</text>\n";
    }

    // The wanted product first, so that every spur is drawn over it.
    void points(const FamilySummary& summary, const PointThinner& thinned) {
        const int count = static_cast<int>(summary.families().size());
        const int wanted = layout_.wantedFamily();
        // A negative index means the wanted product has no hits, and there is nothing to draw for
        // it.
        if (wanted >= 0) familyPoints(wanted, thinned);
        for (int family = 0; family < count; ++family) {
            if (family != wanted) familyPoints(family, thinned);
        }
    }

    void legend() {
        const std::vector<LegendEntry>& entries = layout_.legend();
        for (const LegendEntry& entry : entries) {
            out_ << "<circle cx=\"" << entry.marker.column + 0.5 << "\" cy=\""
                 << entry.marker.row + 0.5 << "\" r=\"4\" fill=\"" << entry.colour << "\"/>\n"
                 << "<text x=\"" << entry.marker.column + legendTextOffset - 6 << "\" y=\""
                 << entry.marker.row + 4 << "\">" << escaped(entry.text) << "</text>\n";
        }
        // Continues the row count that placeLegend began; a change to the spacing or order there
        // must be made here as well.
        int row = legendTop + static_cast<int>(entries.size()) * legendSpacing;
        if (const auto& band = layout_.options().band) {
            out_ << "<line x1=\"" << legendLeft << "\" y1=\"" << row + 0.5 << "\" x2=\""
                 << legendLeft + 12 << "\" y2=\"" << row + 0.5 << "\" stroke=\"" << bandEdgeColour
                 << "\" stroke-width=\"1.5\" stroke-dasharray=\"4 2\"/>\n"
                 << "<text x=\"" << legendLeft + legendTextOffset << "\" y=\"" << row + 4 << "\">"
                 << escaped(bandText(*band)) << "</text>\n";
            // Moves the note down only when a band line was drawn; otherwise the note takes that
            // row itself.
            row += legendSpacing;
        }
        out_ << "<text x=\"" << legendLeft << "\" y=\"" << row + 4
             << "\" font-style=\"italic\" fill=\"#555555\">" << thinningNote << "</text>\n";
    }

    void footer() { out_ << "</svg>\n"; }

private:
    // The colour is set once on the group and inherited by its circles, which keeps the output
    // short when a family has many points.
    void familyPoints(int family, const PointThinner& thinned) {
        out_ << "<g fill=\"" << layout_.colourOf(family) << "\">\n";
        for (const PixelCell& cell : thinned.pointsOf(family)) {
            // The ".5" is joined on as text, so column 410 becomes "410.5", the middle of that
            // pixel.
            out_ << "<circle cx=\"" << cell.column << ".5\" cy=\"" << cell.row << ".5\" r=\""
                 << pointRadius << "\"/>\n";
        }
        out_ << "</g>\n";
    }

    std::ostream& out_;
    const ChartLayout& layout_;
};

}  // namespace

// The points must have been thinned with this same layout, since their cells are pixels on its
// scales. The calls below set the stacking: band fill, grid, band edges, then points, so no line
// hides a point.
void writeChart(std::ostream& out, const ChartLayout& layout, const FamilySummary& summary,
                const PointThinner& points) {
    SvgWriter svg(out, layout);
    svg.header();
    const std::size_t familyCount = summary.families().size();
    std::string subtitle = hitsText(summary.hitCount()) + " in " + std::to_string(familyCount) +
                           (familyCount == 1 ? " family" : " families");
    svg.title(subtitle);
    if (!layout.hasHits()) {
        svg.noHits();
    } else {
        svg.bandFill();
        svg.axes();
        svg.bandEdges();
        svg.points(summary, points);
        svg.legend();
    }
    svg.footer();
}

}  // namespace chart
