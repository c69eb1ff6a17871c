// The chart's layout, the thinning of its points and the SVG it writes, on files read through
// the reader. Where the browser shows them is tested end to end.
#include "chart/spur_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "results_files.h"

namespace chart {
namespace {

// N comes first in the call but M first in the line. A value of 0 or more gets a space where its
// minus sign would stand. The third field stays at 100 whatever LO and RF are, so a test may pass
// an RF that the harmonics do not give, as 1,0 with LO 1000 and RF 1100.
std::string hitLine(int n, int m, const std::string& lo, const std::string& rf) {
    const auto text = [](int v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); };
    return "\t" + text(m) + " \t" + text(n) + " \t 100 \t " + lo + " \t " + rf + " \r\n";
}

// Members stand in the order chartOf fills them. Destruction runs the other way, so the points go
// before the layout they were built from, and the layout before the summary.
struct Chart {
    FamilySummary summary;
    std::unique_ptr<ChartLayout> layout;
    std::unique_ptr<PointThinner> points;
    std::string svg;
};

// Reads the same text twice. The first reading must be finished before the layout is built, since
// the layout is made from the summary; the second reading then feeds the thinner, which needs that
// layout to place its points.
std::unique_ptr<Chart> chartOf(const std::string& hitLines, const ChartOptions& options) {
    auto chart = std::make_unique<Chart>();
    const std::string file = testing_support::resultsHead() + hitLines;
    ResultsReader first(chart->summary);
    first.feed(file);
    first.finish();
    chart->layout = std::make_unique<ChartLayout>(chart->summary, options);
    chart->points = std::make_unique<PointThinner>(*chart->layout, chart->summary);
    ResultsReader second(*chart->points);
    second.feed(file);
    second.finish();
    std::ostringstream out;
    writeChart(out, *chart->layout, chart->summary, *chart->points);
    chart->svg = out.str();
    return chart;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(SpurChart, ThinsOnlyPointsOfOneFamilyInOnePixelCell) {
    // 1000 and 1000.000061035156 (one Single apart) share a cell; 1100 lies far from both.
    const auto chart = chartOf(hitLine(1, 1, "1000", "1100") +
                                   hitLine(1, 1, "1000.000061035156", "1100.000061035156") +
                                   hitLine(1, 1, "1000", "1100") + hitLine(1, 0, "1000", "1100") +
                                   hitLine(1, 1, "1100", "1200") + hitLine(1, 0, "1100", "1100"),
                               {});
    // Four hits of 1,1 come down to two points: the first three share the cell of LO 1000 and RF
    // 1100, and the fourth lies at 1100 and 1200.
    EXPECT_EQ(chart->points->pointsOf(0).size(), 2u) << "the wanted 1,1: two cells";
    EXPECT_EQ(chart->points->pointsOf(1).size(), 2u) << "1,0 keeps its point under 1,1's";
    const PixelCell cell = chart->layout->cellOf(1000, 1100);
    EXPECT_EQ(chart->points->pointsOf(0)[0].column, cell.column);
    EXPECT_EQ(chart->points->pointsOf(0)[0].row, cell.row);
    // One circle from 1,1 and one from 1,0 share this centre. Thinning works within a family, so a
    // point hidden under another family's is still written. The .5 puts the centre in the middle
    // of the pixel cell.
    EXPECT_EQ(occurrences(chart->svg, "<circle cx=\"" + std::to_string(cell.column) + ".5\" cy=\"" +
                                          std::to_string(cell.row) + ".5\""),
              2u);
    EXPECT_NE(chart->svg.find(std::string(thinningNote)), std::string::npos);
}

TEST(SpurChart, PlacesLowLoLeftAndLowRfDown) {
    const auto chart = chartOf(hitLine(1, 1, "1000", "1100") + hitLine(1, 1, "2000", "3100"), {});
    const ChartLayout& layout = *chart->layout;
    const Rectangle& plot = layout.plot();
    EXPECT_LT(layout.xOf(1000), layout.xOf(2000));
    // SVG rows count downwards, so the lower RF has the larger y.
    EXPECT_GT(layout.yOf(1100), layout.yOf(3100));
    // These are the lowest and highest values in the file, and the strict comparisons demand that
    // even they keep off the plot's edges.
    for (const double lo : {1000.0, 2000.0}) {
        EXPECT_GT(layout.xOf(lo), plot.left);
        EXPECT_LT(layout.xOf(lo), plot.left + plot.width);
    }
    for (const double rf : {1100.0, 3100.0}) {
        EXPECT_GT(layout.yOf(rf), plot.top);
        EXPECT_LT(layout.yOf(rf), plot.top + plot.height);
    }
    EXPECT_NE(chart->svg.find(">LO (MHz)<"), std::string::npos);
    EXPECT_NE(chart->svg.find(">RF (MHz)<"), std::string::npos);
}

TEST(SpurChart, TheLegendListsTheWantedProductFirstInGreyAndEveryFamilyAfter) {
    std::string lines;
    // Seven N values by five M values give 35 families of one hit, with LO from 1000 to 1060 and
    // RF from 500 to 648.
    for (int n = -3; n <= 3; ++n) {
        for (int m = -2; m <= 2; ++m)
            lines += hitLine(n, m, std::to_string(1000 + 10 * (n + 3)),
                             std::to_string(500 + 37 * (m + 2)));
    }
    ChartOptions options;
    // The product 2,-1 is the 27th line fed and not the default one, so it can head the legend
    // only by being moved there.
    options.wantedN = 2;
    options.wantedM = -1;
    // Both edges lie inside the RF range of the hits, 500 to 648, so both have a place in the
    // plot.
    options.band = Band{550, 600};
    const auto chart = chartOf(lines, options);
    const std::vector<LegendEntry>& legend = chart->layout->legend();
    ASSERT_EQ(legend.size(), 35u);
    EXPECT_EQ(legend[0].text, "2·LO − 1·IF, wanted (1 hit)");
    EXPECT_EQ(legend[0].colour, "#888888");
    // With the wanted product taken out, the list starts at the lowest N and, within it, the
    // lowest M. The minus in these texts is the typographic sign, not the ASCII hyphen, and the
    // comparison is byte for byte.
    EXPECT_EQ(legend[1].text, "−3·LO − 2·IF (1 hit)");
    std::set<std::string> colours;
    std::set<int> families;
    for (const LegendEntry& entry : legend) {
        colours.insert(entry.colour);
        families.insert(entry.family);
        EXPECT_NE(chart->svg.find(">" + entry.text + "<"), std::string::npos) << entry.text;
        EXPECT_NE(chart->svg.find("<g fill=\"" + entry.colour + "\">"), std::string::npos)
            << entry.text;
        // A long legend must make the picture taller; a marker at or below the height would fall
        // outside it.
        EXPECT_LT(entry.marker.row, chart->layout->height()) << entry.text;
    }
    EXPECT_EQ(colours.size(), 35u) << "one colour per family";
    EXPECT_EQ(families.size(), 35u);
    EXPECT_EQ(occurrences(chart->svg, "stroke-dasharray=\"8 4\""), 2u) << "the band edges";
    EXPECT_NE(chart->svg.find("band edges 550 and 600 MHz"), std::string::npos);
}

TEST(SpurChart, AWantedProductWithoutHitsIsListedAsSuch) {
    const auto chart = chartOf(hitLine(1, 0, "1000", "1000"), {});
    ASSERT_EQ(chart->layout->legend().size(), 2u);
    EXPECT_EQ(chart->layout->legend()[0].text, "1·LO + 1·IF, wanted: no hits");
    // No hit gave this product a family number, so -1 marks an entry without points.
    EXPECT_EQ(chart->layout->legend()[0].family, -1);
    EXPECT_EQ(chart->layout->legend()[1].text, "1·LO (1 hit)");
}

TEST(SpurChart, AFileWithoutHitsGivesAChartThatSaysSo) {
    ChartOptions options;
    // The title holds the three characters that would break the markup if they were written as
    // they are.
    options.title = "a <b> & c";
    const auto chart = chartOf("", options);
    EXPECT_FALSE(chart->layout->hasHits());
    EXPECT_NE(chart->svg.find("No hits"), std::string::npos);
    EXPECT_NE(chart->svg.find("a &lt;b&gt; &amp; c"), std::string::npos);
    EXPECT_EQ(chart->svg.find("<circle"), std::string::npos);
    EXPECT_TRUE(chart->svg.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace chart
