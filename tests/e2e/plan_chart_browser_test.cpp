// The plan's chart as a real browser draws it: headless Chromium driven through chromedriver by
// tests/browser/plan_probe.py, on spurplan's chart of the wideband plan and on the pages of
// hand-built pictures of one band and of two (tests/fixtures/plan_pictures.h, written by
// write_plan_chart), and on spurplan's chart of the README's dual-band plan. The zones' strips
// stand at their edges' pixels, labelled with the zones' texts, every spur is seen and named,
// pointing names the spur, its level and the zone, a click moves the slice of every band and lists
// the spurs there as spurplan's report at that IF does, and the legend hides and shows.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace e2e {
namespace {

constexpr long seenPixels = 20;  // fewer changed pixels would be nothing a person sees

bool browserInstalled() {
    return ::access("/usr/bin/chromium", X_OK) == 0 && ::access("/usr/bin/chromedriver", X_OK) == 0;
}

using Fact = std::vector<std::string>;

// The charts' folder, removed afterwards.
class ChartFolder {
public:
    ChartFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "spurplan-e2e-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ChartFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Finished {
    std::optional<ExitStatus> status;
    std::string output, errors;
};

Finished run(Launch launch, std::chrono::seconds timeout) {
    launch.output = Stream::pipe;
    launch.errors = Stream::pipe;
    PtySession session(launch);
    const auto status = session.waitForExit(timeout);
    return {status, session.standardOutput(), session.standardError()};
}

// The probe's lines, each split at its tabs.
std::vector<Fact> probe(const std::filesystem::path& file,
                        const std::vector<std::string>& commands) {
    Launch launch;
    launch.program = "/usr/bin/python3";
    launch.arguments = {PLAN_PROBE, file.string()};
    launch.arguments.insert(launch.arguments.end(), commands.begin(), commands.end());
    const Finished probed = run(launch, std::chrono::seconds(600));
    EXPECT_EQ(probed.status, ExitStatus::ofCode(0)) << probed.errors;
    std::vector<Fact> facts;
    std::istringstream in(probed.output);
    for (std::string line; std::getline(in, line);) {
        Fact& fact = facts.emplace_back();
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
            fact.push_back(line.substr(at, tab - at));
        }
        fact.push_back(line.substr(at));
    }
    return facts;
}

std::vector<Fact> named(const std::vector<Fact>& facts, const std::string& kind) {
    std::vector<Fact> found;
    for (const Fact& fact : facts) {
        if (fact.front() == kind) found.emplace_back(fact.begin() + 1, fact.end());
    }
    return found;
}

std::filesystem::path writtenChart(const ChartFolder& folder, const std::string& picture,
                                   const std::string& kind, const std::string& slice = "") {
    const auto file = folder.path() / (picture + "." + kind);
    Launch launch;
    launch.program = WRITE_PLAN_CHART;
    launch.arguments = {picture, kind, file.string()};
    if (!slice.empty()) launch.arguments.push_back(slice);
    const Finished written = run(launch, std::chrono::seconds(60));
    EXPECT_EQ(written.status, ExitStatus::ofCode(0)) << written.errors;
    return file;
}

// Every strip drawn where the data puts its zone's edges (within a pixel) and coloured; every
// spur's group seen and named in the frame by its name.
void expectStripsAndNames(const std::vector<Fact>& facts, std::size_t strips,
                          const std::map<std::string, std::string>& names,
                          const std::string& what) {
    const auto found = named(facts, "strip");
    EXPECT_EQ(found.size(), strips) << what;
    for (const Fact& strip : found) {
        if (!strip[4].empty()) {
            EXPECT_NEAR(std::stod(strip[2]), std::stod(strip[4]), 1)
                << what << " zone " << strip[1];
            EXPECT_NEAR(std::stod(strip[3]), std::stod(strip[5]), 1)
                << what << " zone " << strip[1];
        }
        EXPECT_GE(std::stol(strip[6]), seenPixels) << what << " zone " << strip[1];
    }
    std::map<std::string, std::string> seen;
    for (const Fact& spur : named(facts, "spur")) {
        EXPECT_GE(std::stol(spur[2]), seenPixels) << what << " " << spur[0] << ":" << spur[1];
        seen[spur[0] + ":" + spur[1]] = spur[3];
    }
    EXPECT_EQ(seen, names) << what;
}

const std::map<std::string, std::string> widebandNames = {
    {"rf:1,0", "1,0 LO leakage"}, {"rf:2,-3", "2,-3"}, {"rf:-1,3", "-1,3 image"}};

TEST(PlanChartBrowser, TheSvgShowsItsZonesAsStripsAndEverySpurNamed) {
    if (!browserInstalled()) GTEST_SKIP() << "no chromium and chromedriver";
    ChartFolder folder;
    const auto facts = probe(writtenChart(folder, "wideband", "svg", "200"), {"strips", "spurs"});
    expectStripsAndNames(facts, 2, widebandNames, "SVG");
    std::multiset<std::string> edges;
    for (const Fact& edge : named(facts, "edge")) edges.insert(edge[1]);
    EXPECT_EQ(edges, (std::multiset<std::string>{"140.5", "180", "240", "250"}));
}

TEST(PlanChartBrowser, ThePageNamesWhatIsUnderThePointerAndMovesTheSliceOnAClick) {
    if (!browserInstalled()) GTEST_SKIP() << "no chromium and chromedriver";
    ChartFolder folder;
    const auto facts =
        probe(writtenChart(folder, "two-bands", "html"),
              {"strips", "spurs", "hover:0:120:1010", "hover:0:160:1050", "hover:1:215:5500",
               "click:0:235:1055", "click:1:210:5200", "slicehover:0:1050:-1000", "toggle:0:2,-3"});
    std::map<std::string, std::string> names;
    for (const auto& [key, name] : widebandNames) names["2g4" + key.substr(2)] = "2g4:" + name;
    names["5g:1,-2"] = "5g:1,-2";
    expectStripsAndNames(facts, 4, names, "page");

    std::vector<std::string> tooltips;
    for (const Fact& line : named(facts, "tooltip")) tooltips.push_back(line[0]);
    EXPECT_EQ(
        tooltips,
        (std::vector<std::string>{
            "IF 120.0 MHz, channel centre 1010.0 MHz, in no zone",
            "2g4:1,0 LO leakage, level 0 dBc",
            "IF 160.0 MHz, channel centre 1050.0 MHz, in the zone 140.5 \u2013 180 MHz",
            "no spur counts here", "IF 215.0 MHz, channel centre 5500 MHz, in no zone",
            "5g:1,-2, level -30 dBc",
            // On the first band's slice at IF 210, the line of 2,-3.
            "IF 210.0 MHz, channel centre 1050.0 MHz, in no zone", "2g4:2,-3, level -20 dBc"}));

    // Each click moves every band's slice: its heading, its line on each plane, the spurs drawn
    // on it and the list, band by band.
    const auto headings = named(facts, "heading");
    ASSERT_EQ(headings.size(), 4u);
    EXPECT_EQ(headings[0][0], "Slice at IF 235.0 MHz");
    EXPECT_EQ(headings[1][0], "Slice at IF 235.0 MHz");
    EXPECT_EQ(headings[3][0], "Slice at IF 210.0 MHz");
    std::vector<std::string> sliced;
    for (const Fact& spur : named(facts, "sliced")) {
        EXPECT_GE(std::stol(spur[2]), seenPixels) << spur[0] << ":" << spur[1];
        sliced.push_back(spur[0] + ":" + spur[1]);
    }
    EXPECT_EQ(sliced, (std::vector<std::string>{"2g4:-1,3", "2g4:2,-3", "5g:1,-2"}));
    const auto lines = named(facts, "line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][1], lines[1][1]);
    EXPECT_LT(std::stod(lines[2][1]), std::stod(lines[0][1]));
    std::vector<std::string> listed;
    for (const Fact& line : named(facts, "listed")) listed.push_back(line[0]);
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "At IF 235.0 MHz: in no zone", "2g4: 1 spur counts",
                  "2g4:-1,3 image, level -10 dBc; counts at channel centres 1050.0 "
                  "\u2013 1054.7 MHz",
                  "5g: clean", "At IF 210.0 MHz: in no zone", "2g4: 1 spur counts",
                  "2g4:2,-3, level -20 dBc; counts at channel centres 1000.0 \u2013 "
                  "1100.0 MHz",
                  "5g: 1 spur counts",
                  "5g:1,-2, level -30 dBc; counts at channel centres 5150 \u2013 5850 MHz"}));

    const auto toggled = named(facts, "toggled");
    ASSERT_EQ(toggled.size(), 2u);
    EXPECT_EQ(toggled[0][1], "none");
    EXPECT_NE(toggled[1][1], "none");
    for (const Fact& toggle : toggled) EXPECT_GE(std::stol(toggle[2]), seenPixels);
}

// The wideband plan of examples/ (RF 1000 to 1100, the LO following on the low side, IF 100 to
// 300), with the harmonics and the order of spursweep's wideband search: eight spurs.
const std::vector<std::string> widebandWords = {
    WIDEBAND_PLAN,          "--set", "mixer.lo_harmonics=5", "--set",
    "mixer.if_harmonics=5", "--set", "mixer.max_order=10"};

Finished spurplan(std::vector<std::string> words) {
    Launch launch;
    launch.program = SPURPLAN_BINARY;
    launch.arguments = widebandWords;
    launch.arguments.insert(launch.arguments.end(), words.begin(), words.end());
    Finished done = run(launch, std::chrono::seconds(60));
    EXPECT_EQ(done.status, ExitStatus::ofCode(0)) << done.errors;
    return done;
}

// The lines of a TAB-separated text after its header, each split at its tabs.
std::vector<Fact> rowsOf(const std::string& text) {
    std::vector<Fact> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        Fact& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
    }
    return rows;
}

TEST(PlanChartBrowser, SpurplansChartOfTheWidebandPlanShowsItsZonesAndNamesItsSpurs) {
    if (!browserInstalled()) GTEST_SKIP() << "no chromium and chromedriver";
    ChartFolder folder;
    const auto page = folder.path() / "wide.html", svg = folder.path() / "wide.svg";
    const Finished zones = spurplan({"--html", page.string(), "--svg", svg.string()});
    const Finished report = spurplan({"--at", "150"});
    const std::vector<Fact> table = rowsOf(zones.output);
    ASSERT_FALSE(table.empty()) << zones.output;

    for (const auto& file : {svg, page}) {
        const auto facts = probe(file, {"strips", "spurs"});
        const std::string what = file.filename().string();
        EXPECT_EQ(named(facts, "strip").size(), table.size()) << what;
        for (const Fact& strip : named(facts, "strip")) {
            EXPECT_GE(std::stol(strip[6]), seenPixels) << what << " zone " << strip[1];
        }
        // Each zone's strip labelled with its edges as the table prints them.
        std::multiset<std::string> edges, printed;
        for (const Fact& edge : named(facts, "edge")) edges.insert(edge[1]);
        for (const Fact& row : table) {
            if (edges.count(row[0] + " \u2013 " + row[1]) || row[0] == row[1]) {
                printed.insert(row[0] == row[1] ? row[0] : row[0] + " \u2013 " + row[1]);
            } else {
                printed.insert(row[0]);
                printed.insert(row[1]);
            }
        }
        EXPECT_EQ(edges, printed) << what;
        const auto spurs = named(facts, "spur");
        EXPECT_GE(spurs.size(), 5u) << what;
        for (const Fact& spur : spurs) {
            EXPECT_GE(std::stol(spur[2]), seenPixels) << what << " " << spur[1];
            EXPECT_TRUE(spur[3] == spur[1] || spur[3].starts_with(spur[1] + " "))
                << what << " " << spur[1] << " named " << spur[3];
        }
    }

    // Pointing at 2,-5 and into the first zone, then a click at IF 150 that lists what
    // spurplan's report at 150 lists, at the channel centres it gives (to the page's 0.1 MHz).
    const auto facts = probe(page, {"hover:0:150:1050", "hover:0:110:1050", "click:0:150:1050"});
    std::vector<std::string> tooltips;
    for (const Fact& line : named(facts, "tooltip")) tooltips.push_back(line[0]);
    EXPECT_EQ(tooltips,
              (std::vector<std::string>{"IF 150.0 MHz, channel centre 1050.0 MHz, in no zone",
                                        "2,-5, level 0 dBc",
                                        "IF 110.0 MHz, channel centre 1050.0 MHz, in the zone " +
                                            table[0][0] + " \u2013 " + table[0][1] + " MHz",
                                        "no spur counts here"}));
    ASSERT_EQ(named(facts, "heading").size(), 1u);
    EXPECT_EQ(named(facts, "heading")[0][0], "Slice at IF 150.0 MHz");
    std::vector<Fact> reported = rowsOf(report.output);
    ASSERT_FALSE(reported.empty()) << report.output;
    const std::string verdict = reported.back()[0];
    reported.pop_back();
    std::vector<std::string> listed;
    for (const Fact& line : named(facts, "listed")) listed.push_back(line[0]);
    ASSERT_EQ(listed.size(), reported.size() + 2) << report.output;
    EXPECT_EQ(listed[1], verdict);
    std::multiset<std::string> sliced;
    for (const Fact& spur : named(facts, "sliced")) sliced.insert(spur[1]);
    for (std::size_t k = 0; k < reported.size(); ++k) {
        const Fact& row = reported[k];
        const std::string key = row[0] + "," + row[1];
        EXPECT_EQ(sliced.count(key), 1u) << key;
        const std::string& line = listed[k + 2];
        EXPECT_TRUE(line.starts_with(key)) << line;
        const auto at = line.find("channel centres ");
        ASSERT_NE(at, std::string::npos) << line;
        std::istringstream centres(line.substr(at + 16));
        double from = 0, to = 0;
        std::string dash;
        centres >> from >> dash >> to;
        EXPECT_NEAR(from, std::stod(row[7]), 0.05) << line;
        EXPECT_NEAR(to, std::stod(row[8]), 0.05) << line;
    }
}

// The README's dual-band plan: a row of panels for each band, each row's strips where the other
// rows' are (the zones are the plan's, clean for both bands), labelled with the table's edges;
// every spur of every band seen and named NAME:N,M with its band, as the CSV lists them; and the
// page's slice, on the second band's plane, lists both bands as --at does.
TEST(PlanChartBrowser, TheDualBandChartShowsBothBandsAndTheSharedZones) {
    if (!browserInstalled()) GTEST_SKIP() << "no chromium and chromedriver";
    ChartFolder folder;
    const auto page = folder.path() / "dual.html", svg = folder.path() / "dual.svg",
               csv = folder.path() / "dual.csv";
    Launch launch;
    launch.program = SPURPLAN_BINARY;
    launch.arguments = {DUAL_BAND_PLAN, "--html", page.string(), "--svg",
                        svg.string(),   "--csv",  csv.string()};
    const Finished zones = run(launch, std::chrono::seconds(60));
    ASSERT_EQ(zones.status, ExitStatus::ofCode(0)) << zones.errors;
    const std::vector<Fact> table = rowsOf(zones.output);
    ASSERT_GE(table.size(), 2u) << zones.output;
    std::set<std::string> regions;  // NAME:N,M of each spur the CSV gives a region
    {
        std::ifstream in(csv);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("region,")) continue;
            std::istringstream fields(line);
            std::string record, band, n, m;
            std::getline(fields, record, ',');
            std::getline(fields, band, ',');
            std::getline(fields, n, ',');
            std::getline(fields, m, ',');
            regions.insert(band + ":" + n + "," + m);
        }
    }
    ASSERT_FALSE(regions.empty());

    for (const auto& file : {svg, page}) {
        const auto facts = probe(file, {"strips", "spurs"});
        const std::string what = file.filename().string();
        std::map<std::string, std::vector<Fact>> strips;  // by band
        for (const Fact& strip : named(facts, "strip")) strips[strip[0]].push_back(strip);
        ASSERT_EQ(strips.size(), 2u) << what;
        for (const auto& [band, row] : strips) {
            ASSERT_EQ(row.size(), table.size()) << what << " " << band;
            for (std::size_t z = 0; z < row.size(); ++z) {
                EXPECT_GE(std::stol(row[z][6]), seenPixels) << what << " " << band << " zone " << z;
                EXPECT_NEAR(std::stod(row[z][2]), std::stod(strips.begin()->second[z][2]), 0.5);
                EXPECT_NEAR(std::stod(row[z][3]), std::stod(strips.begin()->second[z][3]), 0.5);
            }
        }
        std::multiset<std::string> edges;
        for (const Fact& edge : named(facts, "edge")) edges.insert(edge[1]);
        EXPECT_TRUE(edges.count(table[0][0]) && edges.count(table[0][1])) << what;
        std::set<std::string> seen;
        for (const Fact& spur : named(facts, "spur")) {
            const std::string name = spur[0] + ":" + spur[1];
            EXPECT_GE(std::stol(spur[2]), seenPixels) << what << " " << name;
            EXPECT_TRUE(spur[3] == name || spur[3].starts_with(name + " "))
                << what << " " << name << " named " << spur[3];
            seen.insert(name);
        }
        EXPECT_EQ(seen, regions) << what;
    }

    const auto facts = probe(page, {"hover:1:650:5175", "click:1:650:5500"});
    std::vector<std::string> tooltips, listed;
    for (const Fact& line : named(facts, "tooltip")) tooltips.push_back(line[0]);
    for (const Fact& line : named(facts, "listed")) listed.push_back(line[0]);
    ASSERT_EQ(tooltips.size(), 2u);
    EXPECT_EQ(tooltips[1], "wlan5:1,0 LO leakage, level 0 dBc");
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "At IF 650 MHz: in no zone", "wlan24: clean", "wlan5: 2 spurs count",
                  "wlan5:1,0 LO leakage, level 0 dBc; counts at channel centres 5150 "
                  "\u2013 5200 MHz",
                  "wlan5:1,-2, level 0 dBc; counts at channel centres 5800 \u2013 5850 MHz"}));
    EXPECT_EQ(named(facts, "heading").size(), 2u);
}

}  // namespace
}  // namespace e2e
