// The charts as a real browser draws them: headless Chromium driven through chromedriver by
// tests/browser/chart_probe.py. On a real search by spursearch and on the wideband, 65-family
// and fixed-LO plans, in the SVG file and in the HTML page, hiding any family's group changes
// the picture (every family is visible), the wanted included, and each family's label stands in
// the frame by its own region, clear of the others; on the page, pointing at a family's first
// hit on either chart names it with its level, a legend entry hides and shows its family, and
// the wheel, a drag and the reset zoom.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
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
            EXPECT_EQ(line[3], "inside")
                << what << ": the label of " << line[2] << " on the " << line[1] << " chart";
            EXPECT_EQ(line[4], "on-region") << what << ": " << line[2] << ", " << line[1];
            EXPECT_EQ(line[5], "0")
                << what << ": labels overlapping " << line[2] << ", " << line[1];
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
    const ProgramRun run =
        runSpurchart({"plan.txt", "--svg", "plan.svg", "--html", "plan.html", "--guard", "5"},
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

// IF across, the variable the plan sweeps at its one LO.
TEST(ChartInABrowser, EveryFamilyOfTheFixedLoPlanIsVisibleAndLabelled) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    expectVisibleEverywhere(fixtures::fixedLoPlan, 7);
}

std::string hexOf(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        hex += two;
    }
    return hex;
}

// A file named with controls, bytes that are no UTF-8 and the characters markup escapes: the SVG
// is XML and the page HTML whose data reads as JSON, the name shown with what XML cannot carry
// replaced visibly, and every family still drawn.
TEST(ChartInABrowser, AFileOfAnyNameGivesAPictureAndAPageThatParse) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    ScratchFolder folder;
    const std::string name = "ctl\x01\x1b[31m\xff\xfe <b>&amp; \"q\" 'a'.txt";
    const auto hits = fixtures::hitsOf(fixtures::fixedLoPlan);
    std::ofstream(folder.path() / name, std::ios::binary) << fixtures::resultsText(hits);
    const ProgramRun run =
        runSpurchart({name, "--svg", "odd.svg", "--html", "odd.html"}, folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    const std::string shown =
        hexOf("Spur chart: ctl\u2401\u241B[31m\uFFFD\uFFFD <b>&amp; \"q\" 'a'.txt");
    const Families families = familiesOf(hits);
    for (const char* file : {"odd.svg", "odd.html"}) {
        const auto lines = probe(folder.path() / file, {"title", "visibility"});
        ASSERT_FALSE(lines.empty()) << file;
        EXPECT_EQ(lines[0], (std::vector<std::string>{"title", "0", shown})) << file;
        if (std::string_view(file).ends_with(".html")) {
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], (std::vector<std::string>{"pagetitle", shown}));
            EXPECT_EQ(lines[2],
                      (std::vector<std::string>{"data", std::to_string(families.spur.size())}));
        }
        expectEveryFamilyVisible(lines, families, file);
    }
}

// The low-IF 433 MHz plan run by spursearch itself: 3,865 hits in 8 families, two of them of 100
// hits or fewer inside the others' extent.
std::vector<sweep::SweepState> lowIfSearch(const ScratchFolder& folder) {
    const std::vector<sweep::SweepState> hits = fixtures::hitsOf(fixtures::lowIfPlan);
    PtySession session(spursearchLaunch(folder));
    EXPECT_TRUE(answerAll(
        session, {"433.05", "434.79", "431", "435", "0.5", "2", "5", "5", "0.05", "lowif.txt"}));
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
        const std::string named =
            "N " + shortestText(hit->loHarmonic) + ", M " + shortestText(hit->ifHarmonic) +
            ", order " + shortestText(std::abs(hit->loHarmonic) + std::abs(hit->ifHarmonic));
        const std::string values = "LO " + shortestText(hit->loFrequency) + ", IF " +
                                   shortestText(hit->ifFrequency) + ", RF " +
                                   shortestText(hit->rfFrequency) + " MHz";
        EXPECT_TRUE(std::any_of(tooltips.begin(), tooltips.end(),
                                [&](const std::string& t) {
                                    return t.find(named) != std::string::npos &&
                                           t.find(values) != std::string::npos;
                                }))
            << named << " | " << values;
    }
}

// The tooltip's entries after each hover, in the order of the hovers.
std::vector<std::vector<std::string>> tooltipsOfHovers(
    const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::vector<std::string>> hovers;
    for (const auto& line : lines) {
        if (line[0] == "hovered") hovers.emplace_back();
        if (line[0] != "tooltip" || hovers.empty()) continue;
        std::string text;
        for (std::size_t i = 1; i < line.size(); ++i) text += (i > 1 ? " " : "") + line[i];
        hovers.back().push_back(text);
    }
    return hovers;
}

// What a tooltip's entry says of a hit after the family's label: "N 2, M 0, order 2, level -38
// dBc | LO 710, IF 300, RF 1420 MHz, 410 MHz from the wanted".
std::string tooltipOf(const sweep::SweepState& hit, const Expectations& e,
                      std::optional<float> wantedRf) {
    const float order = std::abs(hit.loHarmonic) + std::abs(hit.ifHarmonic);
    const std::string level = e.level(hit.loHarmonic, hit.ifHarmonic);
    std::string text = "N " + shortestText(hit.loHarmonic) + ", M " + shortestText(hit.ifHarmonic) +
                       ", order " + shortestText(order) + ", level " +
                       (level.empty() ? "unknown" : level + " dBc") + " | LO " +
                       shortestText(hit.loFrequency) + ", IF " + shortestText(hit.ifFrequency) +
                       ", RF " + shortestText(hit.rfFrequency) + " MHz";
    if (wantedRf) {
        text += ", " + e.difference(double{hit.rfFrequency} - double{*wantedRf}) +
                " MHz from the wanted";
    }
    return text;
}

// A spot of a chart, in its values: LO or IF and RF on the spur chart, the wanted's RF and the
// distance on the distance chart.
struct Spot {
    bool distance = false;
    double x = 0, y = 0;
    std::string command() const {
        return std::string("hover:") + (distance ? "distance:" : "spur:") +
               shortestText(static_cast<float>(x)) + ":" + shortestText(static_cast<float>(y));
    }
};

// Where the hit a tooltip's entry names lies on the chart.
Spot spotOf(const std::string& entry, bool distance, bool loAcross) {
    const auto number = [&](const std::string& before) {
        const std::size_t at = entry.find(before);
        return at == std::string::npos ? 0.0 : std::stod(entry.substr(at + before.size()));
    };
    const double lo = number("| LO "), intermediate = number(", IF "), rf = number(", RF ");
    const double delta = number(" MHz, ");
    if (distance) return {true, rf - delta, delta};
    return {false, loAcross ? lo : intermediate, rf};
}

// Whether LO runs across the spur chart: it has at least as many distinct values as IF.
bool loAcrossOf(const std::vector<sweep::SweepState>& hits) {
    std::set<float> los, ifs;
    for (const auto& hit : hits) {
        los.insert(hit.loFrequency);
        ifs.insert(hit.ifFrequency);
    }
    return los.size() >= ifs.size();
}

// A hit to point at: its family, its spot, and what the tooltip should say of it.
struct Hover {
    std::string key;
    Spot spot;
    std::string entry;
};

// The first hit of each family on the spur chart, and its first on the distance chart: a spur's
// first at a tuning state of the wanted, the wanted's first on its line of distance 0.
std::vector<Hover> firstHitsOnEachChart(const std::vector<sweep::SweepState>& hits,
                                        const Expectations& e) {
    const auto wanted = wantedRf(hits, e);
    const bool loAcross = loAcrossOf(hits);
    std::vector<Hover> hovers;
    std::set<std::string> onSpur, onDistance;
    for (const auto& hit : hits) {
        const std::string key = keyOf(hit.loHarmonic, hit.ifHarmonic);
        const bool isWanted = key == keyOf(1, 1);
        const auto w = wanted.find({hit.loFrequency, hit.ifFrequency});
        const bool hasDistance = !isWanted && w != wanted.end();
        const std::string entry =
            tooltipOf(hit, e, hasDistance ? std::optional(w->second) : std::nullopt);
        if (onSpur.insert(key).second) {
            const float across = loAcross ? hit.loFrequency : hit.ifFrequency;
            hovers.push_back({key, {false, across, hit.rfFrequency}, entry});
        }
        if ((isWanted || hasDistance) && onDistance.insert(key).second) {
            const double x = isWanted ? hit.rfFrequency : w->second;
            hovers.push_back({key, {true, x, hit.rfFrequency - x}, entry});
        }
    }
    return hovers;
}

enum class Named : std::uint8_t { yes, crowdedOut, no };

// Whether the tooltip names the hit, or has no room for it: full of other families' hits on
// that very spot.
Named namedIn(const std::vector<std::string>& shown, const Hover& hover, bool loAcross) {
    constexpr std::size_t fullTooltip = 6;
    if (std::any_of(shown.begin(), shown.end(), [&](const std::string& t) {
            const std::size_t facts = t.find(": ");
            return facts != std::string::npos && t.substr(facts + 2) == hover.entry;
        })) {
        return Named::yes;
    }
    const bool crowded =
        shown.size() == fullTooltip && std::all_of(shown.begin(), shown.end(), [&](const auto& t) {
            const Spot spot = spotOf(t, hover.spot.distance, loAcross);
            return std::abs(spot.x - hover.spot.x) < 1e-3 && std::abs(spot.y - hover.spot.y) < 1e-3;
        });
    return crowded ? Named::crowdedOut : Named::no;
}

// The spur table of the 65-family plan's test, as typed and as the table gives it.
const char* const sixtyFiveLevels =
    "M\\N  0    1    2    3\n0    -  -25  -38  -45\n1  -30    0  -40  -20\n2  -60  -62    -  -68\n";

std::optional<double> sixtyFiveLevelOf(float n, float m) {
    const double table[3][4] = {{1, -25, -38, -45}, {-30, 0, -40, -20}, {-60, -62, 1, -68}};
    const int orderN = static_cast<int>(std::abs(n)), orderM = static_cast<int>(std::abs(m));
    if (orderN > 3 || orderM > 2 || table[orderM][orderN] > 0) return std::nullopt;
    return table[orderM][orderN];
}

// The 65-family plan with a spur table: pointing at the first hit of each family on each chart
// names that hit with its family's level, unless the tooltip is full of others' hits on that
// very spot. The first hits of 2·LO in the spur chart's cells lie where the wanted is no hit; on
// the distance chart it has hits of its own, and it and the wanted must be named there.
TEST(ChartInABrowser, ThePageNamesTheFirstHitOfEachFamilyOnEachChartWithItsLevel) {
    if (!browserInstalled()) GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    ScratchFolder folder;
    const auto hits = fixtures::hitsOf(fixtures::sixtyFiveFamiliesPlan);
    std::ofstream(folder.path() / "plan.txt", std::ios::binary) << fixtures::resultsText(hits);
    std::ofstream(folder.path() / "levels.txt") << sixtyFiveLevels;
    const ProgramRun run =
        runSpurchart({"plan.txt", "--html", "plan.html", "--levels", "levels.txt"}, folder.path());
    ASSERT_EQ(run.status, ExitStatus::ofCode(0)) << run.errors;
    Expectations e;
    e.levelOf = sixtyFiveLevelOf;
    const std::vector<Hover> hovers = firstHitsOnEachChart(hits, e);
    ASSERT_EQ(std::count_if(hovers.begin(), hovers.end(), [](auto& h) { return !h.spot.distance; }),
              65);
    const auto twiceLo =
        std::find_if(hovers.begin(), hovers.end(), [](const Hover& h) { return h.key == "2,0"; });
    ASSERT_NE(twiceLo, hovers.end());
    EXPECT_EQ(twiceLo->entry.find("from the wanted"), std::string::npos) << "its first hit";

    std::vector<std::string> commands;
    for (const Hover& hover : hovers) commands.push_back(hover.spot.command());
    const auto tooltips = tooltipsOfHovers(probe(folder.path() / "plan.html", commands));
    ASSERT_EQ(tooltips.size(), hovers.size());
    for (std::size_t i = 0; i < hovers.size(); ++i) {
        const Named named = namedIn(tooltips[i], hovers[i], loAcrossOf(hits));
        const bool mustName =
            hovers[i].spot.distance && (hovers[i].key == "2,0" || hovers[i].key == keyOf(1, 1));
        EXPECT_TRUE(named == Named::yes || (named == Named::crowdedOut && !mustName))
            << commands[i] << ": no entry " << hovers[i].entry << "\n"
            << ::testing::PrintToString(tooltips[i]);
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
    EXPECT_EQ(ticks["start"],
              "400 500 600 700 800 900 1000 980 1000 1020 1040 1060 1080 1100 1120 ");
    EXPECT_NE(ticks["wheel"], ticks["start"]);
    EXPECT_NE(ticks["drag"], ticks["start"]);
    EXPECT_NE(ticks["drag"], ticks["wheel"]);
    EXPECT_EQ(ticks["reset"], ticks["start"]);
    EXPECT_EQ(ticks["reset2"], ticks["start"]);
}

}  // namespace
}  // namespace e2e
