// The charts as a real browser draws them: headless Chromium driven through chromedriver by
// tests/browser/chart_probe.py. On a real search by spursearch and on the wideband and
// 65-family plans, in the SVG file and in the HTML page, hiding any family's group changes the
// picture (every family is visible), the wanted included, and each family's label stands in the
// frame by its own region, clear of the others; on the page, the tooltip names a known hit, a
// legend entry hides and shows its family, and the wheel, a drag and the reset zoom.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e/chart_expectations.h"
#include "e2e/spurchart_session.h"
#include "fixtures/results_fixture.h"

namespace e2e {
namespace {

// Fewer changed pixels than this would be no family a person sees.
constexpr long seenPixels = 20;

bool browserInstalled() {
    return ::access("/usr/bin/chromium", X_OK) == 0 && ::access("/usr/bin/chromedriver", X_OK) == 0;
}

// The probe's lines, each split into its words.
std::vector<std::vector<std::string>> probe(const std::filesystem::path& file,
                                            const std::vector<std::string>& commands) {
    Launch launch;
    launch.program = "/usr/bin/python3";
    launch.arguments = {CHART_PROBE, file.string()};
    launch.arguments.insert(launch.arguments.end(), commands.begin(), commands.end());
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    PtySession session(launch);
    const auto status = session.waitForExit(std::chrono::seconds(600));
    EXPECT_EQ(status, ExitStatus::ofCode(0)) << session.standardError();
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(session.standardOutput());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        auto& split = lines.emplace_back();
        for (std::string word; words >> word;) split.push_back(word);
    }
    return lines;
}

std::string keyOf(float n, float m) { return shortestText(n) + "," + shortestText(m); }

// The families a chart must show: on the spur chart every one, on the distance chart those that
// share a tuning state with the wanted, and the wanted itself.
struct Families {
    std::set<std::string> spur;
    std::set<std::string> distance;
    std::string wanted;
};

Families familiesOf(const std::vector<sweep::SweepState>& hits) {
    Families families;
    families.wanted = keyOf(1, 1);
    const auto wanted = wantedRf(hits, {});
    for (const auto& hit : hits) {
        const std::string key = keyOf(hit.loHarmonic, hit.ifHarmonic);
        families.spur.insert(key);
        if (key == families.wanted || wanted.count({hit.loFrequency, hit.ifFrequency})) {
            families.distance.insert(key);
        }
    }
    return families;
}

// Every family of each chart visible, and every label in its chart's frame, by its region and
// clear of the others.
void expectEveryFamilyVisible(const std::vector<std::vector<std::string>>& lines,
                              const Families& families, const std::string& what) {
    std::map<std::string, std::map<std::string, long>> pixels;  // chart, family
    std::map<std::string, std::set<std::string>> labelled;
    for (const auto& line : lines) {
        if (line.size() == 4 && line[0] == "visible") {
            pixels[line[1]][line[2]] = std::stol(line[3]);
        } else if (line.size() == 6 && line[0] == "label") {
            labelled[line[1]].insert(line[2]);
            EXPECT_EQ(line[3], "inside") << what << ": the label of " << line[2] << " on the "
                                         << line[1] << " chart";
            EXPECT_EQ(line[4], "on-region") << what << ": " << line[2] << ", " << line[1];
            EXPECT_EQ(line[5], "0") << what << ": labels overlapping " << line[2] << ", "
                                    << line[1];
        }
    }
    for (const auto& [chart, expected] :
         {std::pair{"spur", &families.spur}, {"distance", &families.distance}}) {
        EXPECT_EQ(pixels[chart].size(), expected->size()) << what << ", " << chart << " chart";
        for (const std::string& key : *expected) {
            EXPECT_GE(pixels[chart][key], seenPixels)
                << what << ": family " << key << " on the " << chart << " chart";
            EXPECT_TRUE(labelled[chart].count(key)) << what << ": no label for " << key;
        }
        EXPECT_TRUE(expected->count(families.wanted)) << what << ": the wanted on " << chart;
    }
}

struct Charted {
    ScratchFolder folder;
    std::vector<sweep::SweepState> hits;
};

// The plan's results file as spursearch writes it, and its SVG and page.
std::unique_ptr<Charted> chartedPlan(const fixtures::Plan& plan) {
    auto charted = std::make_unique<Charted>();
    charted->hits = fixtures::hitsOf(plan);
    std::ofstream(charted->folder.path() / "plan.txt", std::ios::binary)
        << fixtures::resultsText(charted->hits);
    const ProgramRun run = runSpurchart(
        {"plan.txt", "--svg", "plan.svg", "--html", "plan.html", "--guard", "5"},
        charted->folder.path());
    EXPECT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    return charted;
}

void expectVisibleEverywhere(const fixtures::Plan& plan, std::size_t familyCount) {
    const auto charted = chartedPlan(plan);
    const Families families = familiesOf(charted->hits);
    ASSERT_EQ(families.spur.size(), familyCount);
    for (const char* file : {"plan.svg", "plan.html"}) {
        expectEveryFamilyVisible(probe(charted->folder.path() / file, {"visibility"}), families,
                                 file);
    }
}

TEST(ChartInABrowser, EveryFamilyOfTheWidebandPlanIsVisibleAndLabelled) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    expectVisibleEverywhere(fixtures::widebandPlan, 24);
}

TEST(ChartInABrowser, EveryFamilyOfTheSixtyFiveFamilyPlanIsVisibleAndLabelled) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    expectVisibleEverywhere(fixtures::sixtyFiveFamiliesPlan, 65);
}

// The low-IF 433 MHz plan run by spursearch itself: 3,865 hits in 8 families, two of them of 100
// hits or fewer inside the others' extent.
std::vector<sweep::SweepState> lowIfSearch(const ScratchFolder& folder) {
    const std::vector<sweep::SweepState> hits = fixtures::hitsOf(fixtures::lowIfPlan);
    PtySession session(spursearchLaunch(folder));
    EXPECT_TRUE(answerAll(session, {"433.05", "434.79", "431", "435", "0.5", "2", "5", "5", "0.05",
                                    "lowif.txt"}));
    session.type(std::string(hits.size() / 17, ' '));  // a key for every page, typed ahead
    EXPECT_TRUE(session.waitForScreenContaining("END OF SEARCH", std::chrono::seconds(120)));
    session.type("E");
    EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
    EXPECT_EQ(folder.read("lowif.txt"), fixtures::resultsText(hits)) << "the file spursearch wrote";
    return hits;
}

TEST(ChartInABrowser, ARealSearchShowsEveryFamilyAndThePageNamesItsHits) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    ScratchFolder folder;
    const auto hits = lowIfSearch(folder);
    const ProgramRun run = runSpurchart(
        {"lowif.txt", "--svg", "lowif.svg", "--html", "lowif.html", "--band", "433.05", "434.79"},
        folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    const Families families = familiesOf(hits);
    ASSERT_EQ(families.spur.size(), 8u);
    // The wanted's hits make one run of RF: its line of distance 0 has no gap.
    const std::string svg = folder.read("lowif.svg");
    const std::size_t distance = svg.find("<g class=\"chart\" data-chart=\"distance\">");
    const std::size_t line = svg.find("<path d=\"", svg.find("<g data-family=\"1,1\"", distance));
    ASSERT_NE(line, std::string::npos);
    const std::string path = svg.substr(line, svg.find('"', line + 9) - line);
    EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 1) << path;
    expectEveryFamilyVisible(probe(folder.path() / "lowif.svg", {"visibility"}), families, "SVG");

    // The first hit of each family is the one the page keeps for its spot; pointing there names
    // it with its harmonics, order, LO, IF and RF.
    std::vector<std::string> commands = {"visibility"};
    std::vector<const sweep::SweepState*> firsts;
    std::set<std::string> seen;
    for (const auto& hit : hits) {
        if (!seen.insert(keyOf(hit.loHarmonic, hit.ifHarmonic)).second) continue;
        firsts.push_back(&hit);
        commands.push_back("hover:spur:" + shortestText(hit.loFrequency) + ":" +
                           shortestText(hit.rfFrequency));
    }
    const auto lines = probe(folder.path() / "lowif.html", commands);
    expectEveryFamilyVisible(lines, families, "page");
    std::vector<std::string> tooltips;
    for (const auto& line : lines) {
        if (line[0] != "tooltip") continue;
        std::string text;
        for (std::size_t i = 1; i < line.size(); ++i) text += (i > 1 ? " " : "") + line[i];
        tooltips.push_back(text);
    }
    for (const sweep::SweepState* hit : firsts) {
        const std::string named = "N " + shortestText(hit->loHarmonic) + ", M " +
                                  shortestText(hit->ifHarmonic) + ", order " +
                                  shortestText(std::abs(hit->loHarmonic) + std::abs(hit->ifHarmonic));
        const std::string values = "LO " + shortestText(hit->loFrequency) + ", IF " +
                                   shortestText(hit->ifFrequency) + ", RF " +
                                   shortestText(hit->rfFrequency) + " MHz";
        EXPECT_TRUE(std::any_of(tooltips.begin(), tooltips.end(), [&](const std::string& t) {
            return t.find(named) != std::string::npos && t.find(values) != std::string::npos;
        })) << named << " | " << values;
    }
}

TEST(ChartInABrowser, ThePageHidesAndShowsAFamilyAndZooms) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    const auto charted = chartedPlan(fixtures::widebandPlan);
    const auto lines =
        probe(charted->folder.path() / "plan.html", {"toggle:1,2", "toggle:1,1", "zoom"});
    std::vector<std::vector<std::string>> toggled;
    std::map<std::string, std::string> ticks;
    for (const auto& line : lines) {
        if (line[0] == "toggled") toggled.push_back(line);
        if (line[0] == "ticks") {
            std::string rest;
            for (std::size_t i = 2; i < line.size(); ++i) rest += line[i] + " ";
            ticks[line[1] + (ticks.count(line[1]) ? "2" : "")] = rest;
        }
    }
    ASSERT_EQ(toggled.size(), 4u);
    for (std::size_t i = 0; i < toggled.size(); ++i) {
        const bool hidden = i % 2 == 0;
        EXPECT_EQ(toggled[i][2], hidden ? "none" : "inline") << toggled[i][1];
        EXPECT_GE(std::stol(toggled[i][3]), seenPixels) << toggled[i][1];
    }
    EXPECT_EQ(ticks["start"], "400 500 600 700 800 900 1000 980 1000 1020 1040 1060 1080 1100 1120 ");
    EXPECT_NE(ticks["wheel"], ticks["start"]);
    EXPECT_NE(ticks["drag"], ticks["start"]);
    EXPECT_NE(ticks["drag"], ticks["wheel"]);
    EXPECT_EQ(ticks["reset"], ticks["start"]);
    EXPECT_EQ(ticks["reset2"], ticks["start"]);
}

}  // namespace
}  // namespace e2e
