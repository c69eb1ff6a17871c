// The plan's chart on hand-built pictures, read back by real parsers (tests/xml's script, with
// Python's XML parser and JSON reader): one group per spur, every spur named, the zones' strips
// at their edges' pixels, the slice, several bands, and hostile texts; and the pure pieces: the
// regions' centres at an IF and the cleaning of outside texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/plan_pictures.h"
#include "plan_chart/plan_drawing.h"
#include "plan_chart/plan_page.h"
#include "plan_chart/plan_picture.h"
#include "plan_chart/plan_svg.h"

namespace plan_chart {
namespace {

using Fact = std::vector<std::string>;

using fixtures::widebandPicture;

// Collects what the drawing streams out as one string, which the tests either write to a file for
// factsOf or search as raw text.
std::string svgOf(const PlanPicture& picture) {
    std::ostringstream out;
    writePlanSvg(out, picture);
    return out.str();
}

std::string pageOf(const PlanPicture& picture) {
    std::ostringstream out;
    writePlanPage(out, picture);
    return out.str();
}

// The facts the script prints of a file holding `content`; fails the test when a parser
// refuses it.
std::vector<Fact> factsOf(const std::string& content, const std::string& extension) {
    // Named for the test, as ctest runs each in a process of its own, several at once.
    static int count = 0;
    // The test's name keeps processes apart and the counter keeps apart the calls within one
    // process, as some tests call this several times. TempDir's path ends in its separator, so the
    // file name can follow it directly.
    const std::string path = ::testing::TempDir() + "plan_chart_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(++count) + extension;
    // The stream is a temporary, closed at the end of this statement, so the whole content is on
    // disk before the script opens the file. Binary mode keeps every byte as the drawing wrote it.
    std::ofstream(path, std::ios::binary) << content;
    // The macro is a string literal, joined to its neighbours when compiled. Sending the error
    // stream into the output lets a parser's complaint reach the failure message below.
    const std::string command = "/usr/bin/python3 " PLAN_CHART_FACTS " '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // An ASSERT needs a function returning void, so a pipe that did not open is reported here and
    // the lines below test `pipe` themselves.
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the script to end and gives its exit status. Without a pipe the -1 makes
    // the next check fail too, and the facts come back empty.
    const int status = pipe ? pclose(pipe) : -1;
    EXPECT_EQ(status, 0) << output;
    std::remove(path.c_str());
    std::vector<Fact> facts;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        Fact fact;
        std::size_t at = 0;
        // Splits the line at its tabs and keeps empty fields, so "a\t\tb" gives "a", "" and "b".
        // The fields' positions, which the tests index by, therefore hold when a text is empty.
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
            fact.push_back(line.substr(at, tab - at));
        }
        // What follows the last tab, or the whole line when it has none. Every fact thus has at
        // least one field, which factsNamed relies on when it calls front().
        fact.push_back(line.substr(at));
        facts.push_back(fact);
    }
    return facts;
}

// The files are read by the build machine's Python, which a Windows build's tests, under wine,
// do not reach.
class ParsedChart : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so factsOf is not reached there. Tests
    // that need no parser use plain TEST and run on both platforms.
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "the charts' parsers run on the build machine";
#endif
    }
};
using PlanChartSvg = ParsedChart;
using PlanChartPage = ParsedChart;

// Keeps the facts whose first field is `kind` and drops that field, so the indexes in the tests
// count from the field after it: a group's [0] is its panel, [1] its band, [2] its spur and [3]
// its count of regions.
std::vector<Fact> factsNamed(const std::vector<Fact>& facts, const std::string& kind) {
    std::vector<Fact> found;
    for (const Fact& fact : facts) {
        if (fact.front() == kind) found.emplace_back(fact.begin() + 1, fact.end());
    }
    return found;
}

// One field of every fact, as a multiset: the order does not matter but repeats do, so a spur
// drawn twice fails a comparison. A fact too short for `at` throws, which fails the test.
std::multiset<std::string> column(const std::vector<Fact>& facts, std::size_t at) {
    std::multiset<std::string> values;
    for (const Fact& fact : facts) values.insert(fact.at(at));
    return values;
}

// The page's script and style sheet as the program embeds them: byte for byte their files.
TEST(PlanPageAssets, AreTheFilesByteForByte) {
    const struct {
        const char* path;
        std::string_view embedded;
    } cases[] = {{PLAN_PAGE_SCRIPT_FILE, planPageScript}, {PLAN_PAGE_STYLE_FILE, planPageStyle}};
    for (const auto& c : cases) {
        std::ifstream in(c.path, std::ios::binary);
        ASSERT_TRUE(in) << c.path;
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        // Two empty texts would compare equal, so the file must also hold more than a token
        // amount.
        EXPECT_GT(file.size(), 100u) << c.path;
        // Compared inside EXPECT_TRUE, a mismatch prints the two sizes instead of both whole
        // files.
        EXPECT_TRUE(c.embedded == file) << c.path << ": " << c.embedded.size()
                                        << " bytes embedded, " << file.size() << " in the file";
    }
}

TEST_F(PlanChartSvg, DrawsOneGroupPerSpurAndNamesEveryOne) {
    const auto facts = factsOf(svgOf(widebandPicture()), ".svg");
    const auto groups = factsNamed(facts, "group");
    // The spurs are written as their two signed harmonic numbers, and each appears once since the
    // picture has one band and no slice.
    EXPECT_EQ(column(groups, 2), (std::multiset<std::string>{"1,0", "2,-3", "-1,3"}));
    for (const Fact& group : groups) {
        EXPECT_EQ(group[0], "plane");
        EXPECT_EQ(group[1], "rf");
        // The image's two regions share a single group; they do not make two groups of the same
        // name.
        EXPECT_EQ(group[3], group[2] == "-1,3" ? "2" : "1") << group[2];  // its regions
    }
    EXPECT_EQ(column(factsNamed(facts, "label"), 3),
              (std::multiset<std::string>{"1,0 LO leakage", "2,-3", "-1,3 image"}));
    // Worst first, with their levels.
    const auto legend = factsNamed(facts, "legend");
    // Stops the test here when the count is wrong, as the lines below index three entries.
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[0][2], "1,0 LO leakage, 0 dBc");
    EXPECT_EQ(legend[1][2], "-1,3 image, -10 dBc");
    EXPECT_EQ(legend[2][2], "2,-3, -20 dBc");
    EXPECT_TRUE(factsNamed(facts, "panel").size() == 1) << "no slice panel without a slice";
}

TEST_F(PlanChartSvg, ShadesEachZoneBetweenItsEdgesPixels) {
    PlanPicture picture = widebandPicture();
    // The text of the upper edge differs from its number, 151, on purpose of the check below: a
    // label printed from the number would lack the last digits.
    picture.zones.push_back({150, 151, "150", "151.000000001", "", ""});
    // A zone of no width, at the very end of the IF range.
    picture.zones.push_back({300, 300, "300", "300", "-1,3", ""});
    const auto facts = factsOf(svgOf(picture), ".svg");
    // The plane's frame is 640 pixels wide from column 80, for IFs 100 to 300.
    const auto zones = factsNamed(facts, "zone");
    // The two zones of the fixture come first, then the two added above, in the order of
    // `expected`.
    ASSERT_EQ(zones.size(), 4u);
    const struct {
        // At 640 / 200 = 3.2 pixels a MHz, IF 140.5 is at 80 + 40.5 * 3.2 = 209.6 and the strip to
        // 180 is 39.5 * 3.2 = 126.4 wide. The zone at 300 alone would have no width at 720, so it
        // is drawn 1 pixel wide about it, from 719.5.
        const char *x, *width;
    } expected[] = {{"209.6", "126.4"}, {"528", "32"}, {"240", "3.2"}, {"719.5", "1"}};
    for (std::size_t z = 0; z < zones.size(); ++z) {
        EXPECT_EQ(zones[z][2], std::to_string(z));
        EXPECT_EQ(zones[z][3], expected[z].x) << "zone " << z;
        EXPECT_EQ(zones[z][4], expected[z].width) << "zone " << z;
    }
    // The edges' exact texts; a strip too narrow for two upright labels has one.
    EXPECT_EQ(column(factsNamed(facts, "edge"), 1),
              (std::multiset<std::string>{"140.5", "180", "240", "250", "150 \u2013 151.000000001",
                                          "300"}));
}

TEST_F(PlanChartSvg, DrawsTheSliceOfTheSpursThatCountAtItsIf) {
    PlanPicture picture = widebandPicture();
    picture.slice = 200;
    const auto facts = factsOf(svgOf(picture), ".svg");
    const auto panels = factsNamed(facts, "panel");
    // One band gives two panels, the plane first and its slice second.
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1][0], "slice");
    std::multiset<std::string> onSlice;
    for (const Fact& group : factsNamed(facts, "group")) {
        // The plane's groups are there as well and hold all three spurs, so they are left out of
        // this set.
        if (group[0] == "slice") onSlice.insert(group[2]);
    }
    // Only this spur reaches IF 200; the other two are drawn on the plane but not on the slice.
    EXPECT_EQ(onSlice, (std::multiset<std::string>{"2,-3"}));
    const auto lines = factsNamed(facts, "line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][1], "400");  // IF 200, halfway across the plane
    // The slice's IF is written into its heading; the picture's title is the only other text of
    // this kind.
    EXPECT_EQ(column(factsNamed(facts, "text"), 1),
              (std::multiset<std::string>{"Slice at IF 200 MHz", picture.title}));
    // The slice's labels stand beside the plane's, so one match among them all is enough.
    bool named = false;
    for (const Fact& label : factsNamed(facts, "label"))
        named |= label[0] == "slice" && label[2] == "2,-3";
    EXPECT_TRUE(named);

    // At an IF where the image's second region counts as well.
    picture.slice = 235;
    // The set still holds the spurs of the slice at 200.
    onSlice.clear();
    for (const Fact& group : factsNamed(factsOf(svgOf(picture), ".svg"), "group")) {
        // Takes the count of regions too: the image has 2 on the plane but 1 on the slice at 235.
        if (group[0] == "slice") onSlice.insert(group[2] + " " + group[3]);
    }
    EXPECT_EQ(onSlice, (std::multiset<std::string>{"-1,3 1"}));
}

TEST_F(PlanChartSvg, GivesEachBandItsRowOfPanelsUnderTheSameZones) {
    PlanPicture picture = fixtures::twoBandPicture();
    picture.slice = 120;
    const auto facts = factsOf(svgOf(picture), ".svg");
    const auto panels = factsNamed(facts, "panel");
    // Two bands with a plane and a slice each, in the order plane, slice, plane, slice. The
    // indexes 0 and 2 below are therefore the two planes.
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(panels[0][1], "2g4");
    EXPECT_EQ(panels[2][1], "5g");
    EXPECT_EQ(panels[0][0], "plane");
    EXPECT_EQ(panels[2][0], "plane");
    // Fields 3 and 5 are a panel's top and height in pixels, so the first plane's bottom lies
    // above the second plane's top.
    EXPECT_LT(std::stoi(panels[0][3]) + std::stoi(panels[0][5]), std::stoi(panels[2][3]));
    std::multiset<std::string> strips;
    // The zones belong to the whole plan, so each is drawn once in every band's plane, at the same
    // columns.
    for (const Fact& zone : factsNamed(facts, "zone")) strips.insert(zone[1] + " " + zone[3]);
    EXPECT_EQ(strips, (std::multiset<std::string>{"2g4 209.6", "2g4 528", "5g 209.6", "5g 528"}));
    // The mark of the slice's IF is drawn across both planes.
    EXPECT_EQ(factsNamed(facts, "line").size(), 2u);
    std::multiset<std::string> legend;
    // The band goes with the spur, since every band lists its own spurs.
    for (const Fact& entry : factsNamed(facts, "legend")) legend.insert(entry[0] + " " + entry[1]);
    EXPECT_EQ(legend, (std::multiset<std::string>{"2g4 1,0", "2g4 2,-3", "2g4 -1,3", "5g 1,-2"}));
}

TEST_F(PlanChartPage, HoldsTheSvgWithASlicePanelAndTheRegionsAsData) {
    const auto facts = factsOf(pageOf(widebandPicture()), ".html");
    const auto panels = factsNamed(facts, "panel");
    // The picture names no slice, and the SVG alone would then have one panel; the page has the
    // second one ready for its script to fill.
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1][0], "slice");
    std::multiset<std::string> spurs;
    for (const Fact& fact : factsNamed(facts, "data")) {
        if (fact[0] == "title") {
            EXPECT_EQ(fact[1], widebandPicture().title);
        }
        // The spur and how many regions its data holds, which should agree with the groups drawn
        // on the plane.
        if (fact[0] == "spur") spurs.insert(fact[2] + " " + fact[4]);
    }
    EXPECT_EQ(spurs, (std::multiset<std::string>{"1,0 1", "2,-3 1", "-1,3 2"}));
    // With no IF chosen yet the slice's heading has no number, and a hint stands in the empty
    // panel.
    EXPECT_EQ(column(factsNamed(facts, "text"), 1),
              (std::multiset<std::string>{"Slice", "Click the plane for the slice at an IF.",
                                          widebandPicture().title}));
}

// Texts that break XML, HTML or the page's data when written as they are, each shown the same
// (cleaned) in every place.
TEST_F(PlanChartSvg, StaysValidXmlAndHtmlWhateverBytesItsTextsHold) {
    const struct {
        const char* name;
        std::string text;
        // A control character becomes its picture at U+2400 plus its code, so 0x1B is U+241B, and
        // 0x7F becomes U+2421. Each byte of broken UTF-8 becomes one U+FFFD, eight for eight here,
        // while a well-formed but unwanted character such as the two bytes of U+0085 becomes a
        // single one. The NUL case gives its length, as a bare literal would end at the NUL.
        std::string shown;
    } cases[] = {
        {"markup", "a<b>&c\"d'e]]></svg></script><!--", "a<b>&c\"d'e]]></svg></script><!--"},
        {"controls, as their pictures", "tab\there\x01\x1b[31m\x7f",
         "tab\u2409here\u2401\u241b[31m\u2421"},
        {"NUL", std::string("a\0b", 3), "a\u2400b"},
        {"bad UTF-8", "\xff\xc0\x80\xed\xa0\x80\xe2\x82",
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"C1 and noncharacter", "\xc2\x85x\xef\xbf\xbe", "\uFFFDx\uFFFD"},
        {"good UTF-8", "Empf\xc3\xa4nger \xe2\x80\x93 \xf0\x9f\x93\xa1",
         "Empf\xc3\xa4nger \xe2\x80\x93 \xf0\x9f\x93\xa1"},
    };
    for (const auto& c : cases) {
        PlanPicture picture = widebandPicture();
        // The same text goes into the title, the band's name, a spur's name and an edge, which
        // land in different places of the markup.
        picture.title = c.text;
        picture.bands.front().name = c.text;
        picture.bands.front().spurs.front().name = c.text;
        picture.zones.front().fromText = c.text;
        picture.slice = 120;
        for (const char* extension : {".svg", ".html"}) {
            const auto facts = factsOf(
                extension == std::string(".svg") ? svgOf(picture) : pageOf(picture), extension);
            // Three groups on the plane and one on the slice at 120. A text that closed or opened
            // an element would upset the count even where the file still parsed.
            EXPECT_EQ(factsNamed(facts, "group").size(), 4u) << c.name << extension;
            bool titled = false, named = false, banded = false, edged = false;
            for (const Fact& text : factsNamed(facts, "text")) titled |= text[1] == c.shown;
            // The first spur is 1,0, and its name, now the case's text, follows the harmonics in
            // the label.
            for (const Fact& label : factsNamed(facts, "label"))
                named |= label[3] == "1,0 " + c.shown;
            for (const Fact& panel : factsNamed(facts, "panel")) banded |= panel[1] == c.shown;
            for (const Fact& edge : factsNamed(facts, "edge")) edged |= edge[1] == c.shown;
            // All four places must show the same cleaned text, so a place that skipped the
            // cleaning or did it twice fails.
            EXPECT_TRUE(titled && named && banded && edged) << c.name << extension;
            if (extension == std::string(".html")) {
                const auto data = factsNamed(facts, "data");
                ASSERT_FALSE(data.empty()) << c.name;
                // The page's script reads its data separately from the drawn markup, so the text
                // is checked there as well.
                EXPECT_EQ(data.front()[1], c.shown) << c.name;
            }
        }
    }
}

TEST_F(PlanChartSvg, StaysValidWithNoSpurAndNoZone) {
    PlanPicture picture = widebandPicture();
    picture.bands.front().spurs.clear();
    picture.zones.clear();
    // A slice is asked for so that the empty slice panel is drawn in the SVG too, not only in the
    // page.
    picture.slice = 150;
    for (const char* extension : {".svg", ".html"}) {
        const std::string content =
            extension == std::string(".svg") ? svgOf(picture) : pageOf(picture);
        const auto facts = factsOf(content, extension);
        // The panels stay although there is nothing to draw in them.
        EXPECT_EQ(factsNamed(facts, "panel").size(), 2u) << extension;
        EXPECT_TRUE(factsNamed(facts, "group").empty()) << extension;
    }
}

// The slice fills what a spur counts against (the passband, or the wanted channel), names a
// down-converter's responses as such, and a band of several its LO side.
TEST(PlanChartSlice, FillsWhatASpurCountsAgainstAndNamesResponses) {
    for (const bool channel : {false, true}) {
        PlanPicture picture = fixtures::twoBandPicture();
        picture.criterion = channel ? "channel" : "band";
        picture.conversion = channel ? "down" : "up";
        picture.slice = 200;
        const std::string svg = svgOf(picture);
        // Searches the raw SVG and needs no parser, so this test is not skipped where
        // ParsedChart's are.
        const auto has = [&](const std::string& text) {
            return svg.find(text) != std::string::npos;
        };
        // Against the wanted channel the passband is only outlined, and this outline is absent
        // when the passband itself is what counts.
        EXPECT_EQ(has("class=\"passband\" fill=\"none\""), channel);
        // The channel must be drawn at this column and without the unfilled outline; both halves
        // together hold only in the channel run.
        EXPECT_EQ(
            has("class=\"channel\" x=\"830\" y=\"") && !has("fill=\"none\" stroke=\"#c00000\""),
            channel);
        // The heading says Response for the down-converter and Spur for the up-converter. Its
        // minus is U+2212, not a hyphen.
        EXPECT_EQ(has(">Response \u2212 channel centre (MHz)<"), channel);
        EXPECT_EQ(has(">Spur \u2212 channel centre (MHz)<"), !channel);
        // Holds in both runs, as the LO's side comes from the band and not from the criterion or
        // the conversion.
        EXPECT_TRUE(has(">5g (high side): channel centre (MHz)<"));
    }
}

// Zones a few pixels apart keep their edge labels a glyph apart within the plane, each joined to
// its edge; a legend too long for the panels' side goes under them, every entry inside the
// picture and none over another.
TEST(PlanDrawing, CrowdedEdgesAndALongLegendStayClear) {
    PlanPicture picture = widebandPicture();
    picture.zones.clear();
    // Fifteen zones crowd each end of the plane. They start 1.5 MHz or 4.8 pixels apart, and the
    // last runs from 278 + 14 * 1.5 = 299 to 300, so the labels have to spread inwards from both
    // ends.
    for (int k = 0; k < 30; ++k) {
        // About five pixels apart, from the plane's start and up to its end.
        const double from = k < 15 ? 100 + k * 1.5 : 278 + (k - 15) * 1.5;
        picture.zones.push_back({from, from + 1, std::to_string(k), "to", "", ""});
    }
    // A copy, not a reference: push_back may move the vector's elements while the loop still reads
    // this one.
    PlanSpurPicture many = picture.bands.front().spurs.front();
    for (int n = 2; n < 102; ++n) {
        many.n = n;
        picture.bands.front().spurs.push_back(many);
    }
    // With `true` the drawing has a slice panel although the picture names no slice, and the
    // slice's frame is read below.
    const PlanDrawing drawing = planDrawing(picture, true);
    const drawing::Plot& plane = drawing.bands.front().plane;
    std::vector<double> columns;
    for (const ZoneDrawing& zone : drawing.zones) {
        // Each strip is 1 MHz or 3.2 pixels wide, too narrow for two labels.
        ASSERT_EQ(zone.labels.size(), 1u);
        columns.push_back(zone.labels.front().x);
        // However far a label was moved, the edge it is joined to still lies on its own strip.
        EXPECT_GE(zone.labels.front().edge, zone.left);
        EXPECT_LE(zone.labels.front().edge, zone.right);
    }
    for (std::size_t k = 1; k < columns.size(); ++k) {
        // The zones were added from left to right, so each label must follow the one before by the
        // font's size and 2 pixels. The 1e-9 allows for rounding in the sums.
        EXPECT_GE(columns[k] - columns[k - 1], PlanGeometry::edgeFontSize + 2 - 1e-9) << k;
    }
    EXPECT_GE(columns.front(), plane.frame.left);
    // The last label may pass the frame's right side by up to one font size.
    EXPECT_LE(columns.back(), plane.frame.left + plane.frame.width + PlanGeometry::edgeFontSize);

    // The fixture's three spurs and the hundred added.
    ASSERT_EQ(drawing.legend.size(), 103u);
    const int panelsBottom = plane.frame.top + plane.frame.height;
    std::set<std::pair<double, double>> places;
    for (const PlanLegendEntry& entry : drawing.legend) {
        EXPECT_GT(entry.marker.y, panelsBottom) << "under the panels";
        // Leaves a full row's height under the lowest entry.
        EXPECT_LT(entry.marker.y + PlanGeometry::legendSpacing, drawing.height);
        EXPECT_GE(entry.marker.x, PlanGeometry::plotLeft);
        EXPECT_LT(entry.marker.x, drawing.width);
        places.insert({entry.marker.x, entry.marker.y});
    }
    // Equal places fall together in the set, so a smaller size would mean one entry drawn over
    // another.
    EXPECT_EQ(places.size(), drawing.legend.size());
    const auto& last = drawing.bands.front().slice->frame;
    EXPECT_LE(drawing.width,
              last.left + last.width + PlanGeometry::legendColumnGap + PlanGeometry::margin)
        << "no wider than the panels";
}

// A region counts inside, not where a line only touches it, but on the IF range's own ends.
TEST(PlaneGeometry, CentresAtAnIfOfAConvexRegion) {
    // At 4 the triangle's slanted side, where the coordinates add up to 10, gives the upper end 10
    // - 4 = 6.
    const std::vector<PlanePoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<PlanePoint> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A region without width. Any line that meets it only touches it, so it counts on the range's
    // end and nowhere else.
    const std::vector<PlanePoint> segment = {{0, 2}, {0, 6}};
    // `wide` has both of the triangle's ends inside it, so touching there does not count.
    // `fromZero` and `toTen` end exactly at 0 and at 10, where touching does count, even at a
    // corner, which gives the interval from 0 to 0.
    const Interval wide{-100, 100}, fromZero{0, 100}, toTen{-100, 10};
    const struct {
        const char* name;
        const std::vector<PlanePoint>* region;
        double at;
        Interval range;
        std::optional<Interval> expected;
    } cases[] = {
        {"inside the triangle", &triangle, 4, wide, Interval{0, 6}},
        {"on its upright edge", &triangle, 0, wide, std::nullopt},
        {"on its upright edge at the range's end", &triangle, 0, fromZero, Interval{0, 10}},
        {"at its corner", &triangle, 10, wide, std::nullopt},
        {"at its corner at the range's end", &triangle, 10, toTen, Interval{0, 0}},
        {"left of it", &triangle, -0.5, wide, std::nullopt},
        {"right of it", &triangle, 10.5, toTen, std::nullopt},
        {"inside the square", &square, 1, wide, Interval{0, 4}},
        {"on its right edge", &square, 4, wide, std::nullopt},
        {"a segment on the range's end", &segment, 0, fromZero, Interval{2, 6}},
        {"a segment inside the range", &segment, 0, wide, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto met = centresAt(*c.region, c.at, c.range);
        // Both sides agree after this on whether there is an interval, so the early `continue`
        // also covers the expected value read below.
        ASSERT_EQ(met.has_value(), c.expected.has_value()) << c.name;
        if (!met) continue;
        EXPECT_DOUBLE_EQ(met->low, c.expected->low) << c.name;
        EXPECT_DOUBLE_EQ(met->high, c.expected->high) << c.name;
    }
}

}  // namespace
}  // namespace plan_chart
