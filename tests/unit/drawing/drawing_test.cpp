// The picture from both readings of small files: a group per kept family on each chart, drawn
// weakest first and the wanted last, the legend in the order of strength, the title saying what
// the file holds, the variable across, the band and the guard, and the pictures of files with
// nothing to draw. Where a browser shows it all is tested end to end.
#include "drawing/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "drawing/svg_writer.h"
#include "unit/families/chart_testing.h"

namespace drawing {
namespace {

using families::testing::hitLine;

// The drawing makes its texts and shapes from the readings and the spans, which it outlives
// nowhere.
struct Pictured {
    std::unique_ptr<families::FamilyReadings> readings;
    std::unique_ptr<HitSpans> regions;
    Drawing drawing;
    std::string svg;
};

Pictured pictureOf(const std::string& hitLines, const ChartOptions& options = {},
                   const families::AnalysisOptions& analysisOptions = {},
                   families::Product wanted = {1, 1}) {
    const std::string file = families::testing::resultsHead + hitLines;
    Pictured pictured;
    // The frame and the regions take part in the second reading, so the survey comes first.
    pictured.readings = std::make_unique<families::FamilyReadings>(wanted, analysisOptions);
    families::FamilyReadings& readings = *pictured.readings;
    families::testing::readInto(file, readings.survey());
    const families::FamilyAnalysis& analysis = readings.startAnalysis();
    const PictureLayout frame = pictureLayout(analysis, options);
    pictured.regions = std::make_unique<HitSpans>(analysis, frame);
    families::SecondReading second = readings.secondReading({pictured.regions.get()});
    families::testing::readInto(file, second);
    pictured.drawing = drawingOf(analysis, options, frame, *pictured.regions);
    std::ostringstream out;
    writeSvg(out, pictured.drawing);
    pictured.svg = out.str();
    return pictured;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The wanted at three tuning states; 1·LO at two of them; 2·IF (order 2) at one and −2·LO +
// 5·IF (order 7) nowhere the wanted is.
const std::string planLines =
    hitLine("1", "0", "100", "1000", "1000") + hitLine("1", "0", "100", "1100", "1100") +
    hitLine("1", "1", "100", "1000", "1100") + hitLine("1", "1", "100", "1100", "1200") +
    hitLine("1", "1", "200", "1100", "1300") + hitLine("0", "2", "200", "1100", "400") +
    hitLine("-2", "5", "900", "1000", "2500");

// Every picture's and page's outside text: markup escaped, and what XML cannot carry shown.
TEST(XmlText, EscapesMarkupAndShowsWhatXmlCannotCarry) {
    const struct {
        const char* name;
        std::string text;
        std::string xml;
    } cases[] = {
        {"markup", "<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;'&lt;/a&gt;"},
        {"ESC as its control picture", "a\x1b[31m", "a\u241b[31m"},
        {"a byte of no character", "\xff", "\ufffd"},
        {"an overlong form of '/'", "\xc0\xaf", "\ufffd\ufffd"},
        {"UTF-8 kept", "\xe2\x88\x92", "\xe2\x88\x92"},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlText(c.text), c.xml) << c.name;
}

TEST(Drawing, GroupsEachFamilyOnEachChartWeakestFirstAndTheWantedLast) {
    const Pictured p = pictureOf(planLines);
    const Drawing& d = p.drawing;
    ASSERT_EQ(d.families.size(), 4u);
    std::vector<std::string> keys;
    for (const FamilyDrawing& f : d.families) keys.push_back(d.key(f));
    EXPECT_EQ(keys, (std::vector<std::string>{"-2,5", "0,2", "1,0", "1,1"}));
    EXPECT_TRUE(d.families.back().wanted());
    EXPECT_EQ(d.families.back().style().colour, wantedColour);
    EXPECT_EQ(d.families[2].style().colour, familyStyle(0).colour) << "the strongest spur";

    // On the spur chart every family; on the distance chart those that meet the wanted, and the
    // wanted's own line; in the SVG in drawing order.
    const std::size_t distanceStart = p.svg.find("data-chart=\"distance\"");
    ASSERT_NE(distanceStart, std::string::npos);
    const std::string spur = p.svg.substr(0, distanceStart), distance = p.svg.substr(distanceStart);
    std::size_t last = 0;
    for (const std::string& key : keys) {
        const std::size_t at = spur.find("<g data-family=\"" + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(occurrences(distance, "<g data-family=\"1,0\""), 1u);
    EXPECT_EQ(occurrences(distance, "<g data-family=\"0,2\""), 1u);
    EXPECT_EQ(occurrences(distance, "<g data-family=\"1,1\""), 1u);
    EXPECT_EQ(occurrences(distance, "<g data-family=\"-2,5\""), 0u);
    for (const std::string& key : keys) {
        EXPECT_EQ(occurrences(spur, "<text data-label=\"" + key + "\""), 1u) << key;
    }
    EXPECT_TRUE(p.svg.ends_with("</svg>\n"));
}

// A label leaves others' dots uncovered, not its own family's: a family of one dot is named
// right beside it.
TEST(Drawing, ALabelStandsRightBesideItsOwnFamilysDot) {
    const Pictured p = pictureOf(planLines);
    const Drawing& d = p.drawing;
    const auto drawn = std::find_if(d.families.begin(), d.families.end(),
                                    [&](const FamilyDrawing& f) { return d.key(f) == "-2,5"; });
    ASSERT_NE(drawn, d.families.end());
    const Shape shape = d.spurShape(*drawn);
    ASSERT_EQ(shape.dots.size(), 1u);
    const auto label = std::find_if(d.spurLabels.begin(), d.spurLabels.end(), [&](const auto& l) {
        return l.drawing == drawn - d.families.begin();
    });
    ASSERT_NE(label, d.spurLabels.end());
    const Box& box = label->place.box;
    const Point& dot = shape.dots[0];
    const double dx = std::max({box.left - dot.x, 0.0, dot.x - box.right()});
    const double dy = std::max({box.top - dot.y, 0.0, dot.y - box.bottom()});
    EXPECT_LT(std::hypot(dx, dy), 6) << box.left << ", " << box.top;
}

TEST(Drawing, TheLegendListsTheWantedFirstThenTheStrongest) {
    families::LevelTable levels;
    levels.set(2, 5, -10);
    const Pictured p = pictureOf(planLines, {}, {{}, &levels, {}});
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < p.drawing.legend.size; ++r) {
        const LegendEntry entry = p.drawing.legendEntry(r);
        texts.push_back(p.drawing.legendText(entry));
        if (entry.kind == LegendEntry::Kind::family) {
            EXPECT_NE(p.svg.find("data-legend=\"" +
                                 p.drawing.key(p.drawing.families[entry.drawing]) + "\""),
                      std::string::npos);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "1·LO + 1·IF, wanted (order 2, 3 hits)",
                         "−2·LO + 5·IF (order 7, 1 hit, -10 dBc)",
                         "1·LO (order 1, 2 hits)",
                         "2·IF (order 2, 1 hit)",
                     }));
    for (const std::string& text : texts)
        EXPECT_NE(p.svg.find(">" + text + "<"), std::string::npos);
}

TEST(Drawing, TheTitleSaysWhatTheFileHoldsAndWhatTheFiltersLeft) {
    ChartOptions options;
    options.fileName = "a <b> & c.txt";
    const Pictured all = pictureOf(planLines, options);
    EXPECT_EQ(all.drawing.title,
              (std::vector<std::string>{"Spur chart: a <b> & c.txt",
                                        "7 hits in 4 families; RF 400 to 2500 MHz, LO 1000 to 1100 "
                                        "MHz, IF 100 to 900 MHz"}));
    EXPECT_NE(all.svg.find("Spur chart: a &lt;b&gt; &amp; c.txt"), std::string::npos);
    const Pictured few = pictureOf(planLines, options, {2, nullptr, {}});
    ASSERT_EQ(few.drawing.title.size(), 3u);
    EXPECT_EQ(few.drawing.title[2], "Shown: 3 of 4 families, order at most 2, and the wanted");
    EXPECT_EQ(few.drawing.families.size(), 3u);
    EXPECT_EQ(few.svg.find("data-family=\"-2,5\""), std::string::npos);
}

TEST(Drawing, PlacesLowValuesLeftAndDownWithTheVariableOfMoreValuesAcross) {
    // Two LO values, three IF values: IF runs across unless LO is asked for.
    const std::string lines = hitLine("1", "1", "100", "1000", "1100") +
                              hitLine("1", "1", "150", "1000", "1150") +
                              hitLine("1", "1", "200", "2000", "2200");
    const Pictured automatic = pictureOf(lines);
    EXPECT_EQ(automatic.drawing.acrossName, "IF");
    EXPECT_NE(automatic.svg.find(">IF (MHz)<"), std::string::npos);
    ChartOptions lo;
    lo.across = Across::lo;
    const Pictured forced = pictureOf(lines, lo);
    EXPECT_EQ(forced.drawing.acrossName, "LO");
    const Plot& plot = forced.drawing.spur;
    EXPECT_LT(plot.xOf(1000), plot.xOf(2000));
    EXPECT_GT(plot.yOf(1100), plot.yOf(2200));
    for (const double x : {1000.0, 2000.0}) {
        EXPECT_GT(plot.xOf(x), plot.frame.left);
        EXPECT_LT(plot.xOf(x), plot.frame.left + plot.frame.width);
    }
    // A tie goes to LO.
    EXPECT_EQ(pictureOf(hitLine("1", "1", "100", "1000", "1100")).drawing.acrossName, "LO");
}

TEST(Drawing, DrawsTheBandOnBothChartsAndTheGuardAroundTheWanted) {
    ChartOptions options;
    options.band = Band{1050, 1250};
    options.guard = 25;
    const Pictured p = pictureOf(planLines, options);
    EXPECT_EQ(occurrences(p.svg, "stroke-dasharray=\"8 4\""), 4u) << "two edges on each chart";
    EXPECT_EQ(occurrences(p.svg, "stroke-dasharray=\"5 3\""), 2u) << "the guard's two lines";
    EXPECT_NE(p.svg.find(">passband 1050 to 1250 MHz<"), std::string::npos);
    EXPECT_NE(p.svg.find(">guard ±25 MHz<"), std::string::npos);
    EXPECT_LE(p.drawing.distance.y.low, -25);
    EXPECT_GE(p.drawing.distance.y.high, 25);
    EXPECT_LE(p.drawing.spur.y.low, 400);
}

TEST(Drawing, SaysSoWhenThereIsNothingToDraw) {
    const Pictured noWanted = pictureOf(hitLine("1", "0", "100", "1000", "1000"));
    const LegendEntry absent = noWanted.drawing.legendEntry(0);
    EXPECT_EQ(noWanted.drawing.legendText(absent), "1·LO + 1·IF, wanted: no hits");
    EXPECT_EQ(absent.kind, LegendEntry::Kind::absentWanted);
    EXPECT_NE(noWanted.svg.find("No distance chart: the file holds no hit of the wanted"),
              std::string::npos);
    EXPECT_NE(noWanted.svg.find("<g data-family=\"1,0\""), std::string::npos);

    const Pictured alone = pictureOf(hitLine("1", "1", "100", "1000", "1100"));
    EXPECT_NE(alone.svg.find("No spur shares an LO and IF with the wanted"), std::string::npos);

    const Pictured empty = pictureOf("");
    EXPECT_FALSE(empty.drawing.hasHits);
    EXPECT_NE(empty.svg.find("No hits: the file lists no product inside the band"),
              std::string::npos);
    EXPECT_EQ(empty.svg.find("data-family"), std::string::npos);

    const Pictured filtered =
        pictureOf(hitLine("3", "0", "100", "1000", "3000"), {}, {1, nullptr, {}});
    EXPECT_NE(filtered.svg.find("No family is left to draw after the filters"), std::string::npos);
}

}  // namespace
}  // namespace drawing
