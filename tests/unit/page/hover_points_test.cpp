// The hits the page names under the pointer, from both readings of small files: on each chart the
// first hit of a family in each of that chart's cells, so that a family on the distance chart has
// points there even where its first hits in the spur chart's cells have no distance, the wanted's
// own hits lie on its line of distance 0, and the distance chart's rows coarsen as the distances
// widen. Pointing at them in a browser is tested end to end.
#include "page/hover_points.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "unit/families/chart_testing.h"

namespace page {
namespace {

using families::testing::hitLine;

struct Hovered {
    explicit Hovered(const families::AnalysisOptions& options) : readings({1, 1}, options) {}

    families::FamilyReadings readings;
    const families::FamilyAnalysis* analysis = nullptr;
    drawing::PictureLayout frame;
    std::unique_ptr<HoverPoints> points;
};

std::string spurPointsOf(const HoverPoints& points, int family) {
    std::string out;
    points.appendSpurPoints(out, family);
    return out;
}

std::string distancePointsOf(const HoverPoints& points, int family) {
    std::string out;
    points.appendDistancePoints(out, family);
    return out;
}

// The points of both charts of all the families, each text once.
std::set<std::string> textsOf(const HoverPoints& points, int familyCount) {
    std::set<std::string> texts;
    for (int family = 0; family < familyCount; ++family) {
        for (const std::string& joined :
             {spurPointsOf(points, family), distancePointsOf(points, family)}) {
            for (std::size_t at = 0; at < joined.size();) {
                const std::size_t end = joined.find(']', at) + 1;
                texts.insert(joined.substr(at, end - at));
                at = end + 1;  // past the comma
            }
        }
    }
    return texts;
}

// The frame takes the survey, the points the second reading.
std::unique_ptr<Hovered> hovered(const std::string& hitLines,
                                 const drawing::ChartOptions& options = {},
                                 const families::AnalysisOptions& analysisOptions = {}) {
    const std::string file = families::testing::resultsHead + hitLines;
    auto made = std::make_unique<Hovered>(analysisOptions);
    families::testing::readInto(file, made->readings.survey());
    made->analysis = &made->readings.startAnalysis();
    made->frame = drawing::pictureLayout(*made->analysis, options);
    made->points =
        std::make_unique<HoverPoints>(*made->analysis, made->frame, families::Digits::shortest);
    families::SecondReading second = made->readings.secondReading({made->points.get()});
    families::testing::readInto(file, second);
    return made;
}

TEST(HoverPoints, KeepsEachChartsOwnFirstHitsTheWantedsOnItsLineOfDistanceZero) {
    // 2·LO twice in one cell of the spur chart: first where the wanted is no hit, then where it
    // is, 49.5 MHz below. 3·IF only where the wanted is no hit; 4·LO filtered out.
    const std::string lines =
        hitLine("2", "0", "50", "100", "200") + hitLine("2", "0", "50.5", "100", "200") +
        hitLine("0", "3", "100", "100", "300") + hitLine("4", "0", "50.5", "100", "400") +
        hitLine("1", "1", "50.5", "100", "150.5");
    drawing::ChartOptions options;
    options.across = drawing::Across::lo;
    const auto h = hovered(lines, options, {3, nullptr, {}});
    const HoverPoints& points = *h->points;
    ASSERT_EQ(h->analysis->wantedFamily(), 3);
    const struct {
        int family;
        const char* spur;
        const char* distance;
    } cases[] = {
        {0, R"(["100","50","200",""])", R"(["100","50.5","200","49.5"])"},
        {1, R"(["100","100","300",""])", ""},
        {2, "", ""},
        {3, R"(["100","50.5","150.5",""])", R"(["100","50.5","150.5",""])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spurPointsOf(points, c.family), c.spur) << "family " << c.family;
        EXPECT_EQ(distancePointsOf(points, c.family), c.distance) << "family " << c.family;
    }

    // Without the wanted there is no distance chart to point at.
    const auto alone = hovered(hitLine("2", "0", "50.5", "100", "200"));
    EXPECT_EQ(spurPointsOf(*alone->points, 0), R"(["100","50.5","200",""])");
    EXPECT_EQ(distancePointsOf(*alone->points, 0), "");
}

// Cells are each family's own: two families with hits at the same place each keep theirs.
TEST(HoverPoints, FamiliesInOneCellEachKeepTheirOwnPoint) {
    const std::string lines = hitLine("2", "0", "50.5", "100", "200") +
                              hitLine("0", "3", "50.5", "100", "200") +
                              hitLine("1", "1", "50.5", "100", "150.5");
    const auto h = hovered(lines);
    ASSERT_EQ(h->analysis->wantedFamily(), 2);
    for (const int family : {0, 1}) {
        EXPECT_EQ(spurPointsOf(*h->points, family), R"(["100","50.5","200","49.5"])") << family;
        EXPECT_EQ(distancePointsOf(*h->points, family), R"(["100","50.5","200","49.5"])") << family;
    }
}

// Below the wanted, in one row of the distance chart: at each of the wanted's RFs its own cell.
TEST(HoverPoints, KeepsAPointBelowTheWantedInEachColumnOfOneRow) {
    const std::string lines =
        hitLine("0", "2", "400", "600", "800") + hitLine("1", "1", "400", "600", "1000") +
        hitLine("0", "2", "500", "700", "1000") + hitLine("1", "1", "500", "700", "1200");
    const auto h = hovered(lines);
    ASSERT_EQ(h->analysis->wantedFamily(), 1);
    EXPECT_EQ(distancePointsOf(*h->points, 0),
              R"(["600","400","800","-200"],["700","500","1000","-200"])");
    EXPECT_EQ(distancePointsOf(*h->points, 1),
              R"(["600","400","1000",""],["700","500","1200",""])");
}

TEST(HoverPoints, CoarsensTheDistanceRowsAsTheDistancesWidenKeepingTheFirstOfEachCell) {
    // 2·LO at the wanted's RF of 1000 MHz, in one column of the distance chart, LO − IF above it.
    // Over 0.75 MHz the rows are finer than 0.005 MHz and 0.5 and 0.75 have cells of their own;
    // 100 makes them 1 MHz (the 240 pixels of the chart in 160 rows), where 0.75 and 0.875 share
    // the first cell with 0.5 and 1.5 has the next.
    const struct {
        const char *lo, *intermediate, *rf;
    } states[] = {{"500.25", "499.75", "1000.5"},
                  {"500.375", "499.625", "1000.75"},
                  {"550", "450", "1100"},
                  {"500.4375", "499.5625", "1000.875"},
                  {"500.75", "499.25", "1001.5"}};
    std::string lines;
    for (const auto& state : states) {
        lines += hitLine("2", "0", state.intermediate, state.lo, state.rf) +
                 hitLine("1", "1", state.intermediate, state.lo, "1000");
    }
    const auto h = hovered(lines);
    EXPECT_EQ(distancePointsOf(*h->points, 0),
              R"(["500.25","499.75","1000.5","0.5"],["550","450","1100","100"],)"
              R"(["500.75","499.25","1001.5","1.5"])");
    EXPECT_EQ(distancePointsOf(*h->points, 1), R"(["500.25","499.75","1000",""])");
    // The texts of the distance points dropped are gone, but where a spur point keeps them.
    const std::set<std::string> texts = textsOf(*h->points, 2);
    EXPECT_EQ(h->points->textCount(), texts.size());
    EXPECT_LT(texts.size(), 10U);
}

}  // namespace
}  // namespace page
