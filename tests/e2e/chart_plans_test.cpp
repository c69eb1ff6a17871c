// spurchart's charts of whole plans, on results files in spursearch's bytes: the picture in doc/
// is what the README's command makes of its plan; a plan with a fixed LO gets IF, the variable
// it sweeps, across and a title of what the file holds; and the order and level filters leave
// only their families in the charts, and say so.
#include <algorithm>
#include <fstream>
#include <set>

#include "e2e/chart_expectations.h"
#include "e2e/spurchart_session.h"
#include "fixtures/results_fixture.h"

namespace e2e {
namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The plan's hits, in its results file `name` as spursearch writes it.
std::vector<sweep::SweepState> writePlan(const ScratchFolder& folder, const std::string& name,
                                         const fixtures::Plan& plan) {
    const auto hits = fixtures::hitsOf(plan);
    std::ofstream(folder.path() / name, std::ios::binary) << fixtures::resultsText(hits);
    return hits;
}

// The texts of the elements in `svg` that open with `tag` (such as "<text x=") inside the
// group that opens with `group`.
std::vector<std::string> textsIn(const std::string& svg, const std::string& group,
                                 const std::string& tag) {
    std::vector<std::string> texts;
    const std::size_t start = svg.find(group);
    const std::size_t end = svg.find("</g>", start);
    for (std::size_t at = svg.find(tag, start); at < end; at = svg.find(tag, at + 1)) {
        const std::size_t text = svg.find('>', at) + 1;
        texts.push_back(svg.substr(text, svg.find('<', text) - text));
    }
    return texts;
}

// The families drawn on the spur chart, by their data-family keys.
std::set<std::string> spurFamilies(const std::string& svg) {
    std::set<std::string> keys;
    const std::size_t end = svg.find("<g class=\"chart\" data-chart=\"distance\">");
    const std::string tag = "<g data-family=\"";
    for (std::size_t at = svg.find(tag); at < end; at = svg.find(tag, at + 1)) {
        keys.insert(svg.substr(at + tag.size(), svg.find('"', at + tag.size()) - at - tag.size()));
    }
    return keys;
}

std::string familyKey(const sweep::SweepState& hit) {
    return shortestText(hit.loHarmonic) + "," + shortestText(hit.ifHarmonic);
}

TEST(ChartOfAPlan, TheReadmesPictureIsWhatItsCommandMakesOfItsPlan) {
    const std::string command =
        "spurchart low-if-433.txt --svg chart.svg --band 433.05 434.79 "
        "--guard 1";
    std::string readme = contentsOf(README_FILE);
    std::replace(readme.begin(), readme.end(), '\n', ' ');
    ASSERT_NE(readme.find("`" + command + "`"), std::string::npos) << "the README's command";
    ScratchFolder folder;
    writePlan(folder, "low-if-433.txt", fixtures::lowIfPlan);
    const ProgramRun run = runSpurchart(
        {"low-if-433.txt", "--svg", "chart.svg", "--band", "433.05", "434.79", "--guard", "1"},
        folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    const std::string picture = contentsOf(README_PICTURE);
    ASSERT_FALSE(picture.empty()) << README_PICTURE;
    EXPECT_TRUE(folder.read("chart.svg") == picture)
        << README_PICTURE << " is not what `" << command
        << "` makes of the README's low-IF plan; make it again with that command";
}

// A Ku-band up-converter, its LO fixed at 13050 MHz and IF swept in 51 steps.
TEST(ChartOfAPlan, AFixedLoPlanHasIfAcrossAndItsRangesInTheTitle) {
    ScratchFolder folder;
    const auto hits = writePlan(folder, "ku.txt", fixtures::fixedLoPlan);
    const ProgramRun run = runSpurchart({"ku.txt", "--svg", "ku.svg"}, folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.output, expectedTable(hits));
    const std::string svg = folder.read("ku.svg");

    const auto [ifLow, ifHigh] = std::minmax_element(
        hits.begin(), hits.end(), [](auto& a, auto& b) { return a.ifFrequency < b.ifFrequency; });
    const auto [rfLow, rfHigh] = std::minmax_element(
        hits.begin(), hits.end(), [](auto& a, auto& b) { return a.rfFrequency < b.rfFrequency; });
    std::set<std::string> families;
    for (const auto& hit : hits) families.insert(familyKey(hit));
    ASSERT_EQ(families.size(), 7u);
    const std::string holds = std::to_string(hits.size()) + " hits in 7 families; RF " +
                              shortestText(rfLow->rfFrequency) + " to " +
                              shortestText(rfHigh->rfFrequency) + " MHz, LO 13050 MHz, IF " +
                              shortestText(ifLow->ifFrequency) + " to " +
                              shortestText(ifHigh->ifFrequency) + " MHz";
    EXPECT_NE(svg.find(">Spur chart: ku.txt</text>"), std::string::npos);
    EXPECT_NE(svg.find(">" + holds + "</text>"), std::string::npos) << holds;

    EXPECT_NE(svg.find(">IF (MHz)</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">LO (MHz)</text>"), std::string::npos);
    const auto ticks =
        textsIn(svg, "<g class=\"axes\" data-chart=\"spur\">", "text-anchor=\"middle\">");
    // Its ticks span the hits' IF and little more.
    ASSERT_GE(ticks.size(), 4u);
    const double first = std::stod(ticks.front()), last = std::stod(ticks.back());
    EXPECT_LE(first, ifLow->ifFrequency);
    EXPECT_GE(last, ifHigh->ifFrequency);
    EXPECT_LT(last - first, 2 * (ifHigh->ifFrequency - ifLow->ifFrequency));
    EXPECT_EQ(spurFamilies(svg), families);
}

// The wideband plan's 24 families under both filters: at -40 dBc or more by the spur table
// (those it gives no level stay) and of order 4 at most.
TEST(ChartOfAPlan, TheFiltersLeaveOnlyTheirFamiliesInTheChartsAndTheTitleSaysSo) {
    ScratchFolder folder;
    const auto hits = writePlan(folder, "wide.txt", fixtures::widebandPlan);
    std::ofstream(folder.path() / "levels.txt")
        << "N\\M  0    1    2\n0    -  -30  -60\n1  -20    0  -55\n2  -35  -40  -65\n";
    Expectations e;
    e.levelOf = [](float n, float m) -> std::optional<double> {
        const double table[3][3] = {{1, -30, -60}, {-20, 0, -55}, {-35, -40, -65}};
        const int orderN = static_cast<int>(std::abs(n)), orderM = static_cast<int>(std::abs(m));
        if (orderN > 2 || orderM > 2 || table[orderN][orderM] > 0) return std::nullopt;
        return table[orderN][orderM];
    };
    e.below = -40;
    e.maxOrder = 4;
    const ProgramRun run = runSpurchart({"wide.txt", "--svg", "wide.svg", "--levels", "levels.txt",
                                         "--below", "-40", "--max-order", "4"},
                                        folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    EXPECT_EQ(run.output, expectedTable(hits, e));

    std::set<std::string> kept;
    for (const auto& hit : hits) {
        if (e.kept(hit.loHarmonic, hit.ifHarmonic)) kept.insert(familyKey(hit));
    }
    ASSERT_GT(kept.size(), 2u);
    ASSERT_LT(kept.size(), 24u);
    const std::string svg = folder.read("wide.svg");
    EXPECT_EQ(spurFamilies(svg), kept);
    std::size_t legendEntries = 0;
    for (std::size_t at = svg.find("class=\"legend-entry\""); at != std::string::npos;
         at = svg.find("class=\"legend-entry\"", at + 1)) {
        ++legendEntries;
    }
    EXPECT_EQ(legendEntries, kept.size());
    EXPECT_NE(svg.find(">Shown: " + std::to_string(kept.size()) +
                       " of 24 families, order at most 4 and level at least -40 dBc or unknown, "
                       "and the wanted</text>"),
              std::string::npos);
}

}  // namespace
}  // namespace e2e
