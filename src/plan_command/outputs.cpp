#include "plan_command/outputs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plan/slice.h"
#include "plan_command/plan_charts.h"
#include "plan_command/plan_files.h"

namespace plan_command {

namespace {

constexpr std::array<FileOutput, 4> outputs = {{
    {"--csv", "CSV", "the zones and the spurs' regions as CSV", &writeCsv},
    {"--json", "JSON", "the plan, its zones and its spurs' regions as JSON", &writeJson},
    {"--svg", "SVG", "the chart: zones and spur regions; with --at, the slice", &writeSvgChart},
    {"--html", "HTML page", "the chart as a page that names spurs and moves the slice",
     &writePageChart},
}};

std::string text(const plan::Exact& value) {
    return plan::decimalText(value, plan::Rounding::nearest);
}

}  // namespace

std::span<const FileOutput> fileOutputs() { return outputs; }

std::string zonesTable(const PlanRun& run) {
    std::string table = "IF from\tIF to\twidth\tclosed below by\tclosed above by\n";
    for (const plan::Zone& zone : run.answer.zones) {
        if (!plan::isShown(zone)) continue;
        const plan::Exact from = plan::shownFrom(zone), to = plan::shownTo(zone);
        table += text(from) + "\t" + text(to) + "\t" + text(to - from) + "\t" +
                 plan::closingText(run.plan, run.answer, zone.closedBelow) + "\t" +
                 plan::closingText(run.plan, run.answer, zone.closedAbove) + "\n";
    }
    return table;
}

namespace {

std::string countText(std::size_t spurs) {
    if (spurs == 0) return "clean";
    return std::to_string(spurs) + (spurs == 1 ? " spur counts" : " spurs count");
}

// "clean" or "K spurs count"; with several bands, that of each band in the plan's order:
// "wlan24 clean, wlan5 2 spurs count".
std::string verdictText(const PlanRun& run, const std::vector<plan::SliceLine>& lines) {
    if (run.plan.bands.size() < 2) return countText(lines.size());
    std::string verdict;
    for (std::size_t b = 0; b < run.plan.bands.size(); ++b) {
        const auto counting = std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return run.answer.spurs[line.spur].band == b;
        });
        if (!verdict.empty()) verdict += ", ";
        verdict += run.plan.bands[b].name + " " + countText(std::size_t(counting));
    }
    return verdict;
}

}  // namespace

// A plan of several bands has the band first on each line; one band's report needs no such
// column.
std::string reportAt(const PlanRun& run, const plan::Exact& intermediate) {
    const bool several = run.plan.bands.size() > 1;
    std::string report = std::string(several ? "band\t" : "") +
                         "N\tM\torder\tname\tlevel\trejection\tafter\tRF from\tRF to\tspur "
                         "from\tspur to\tnearest\n";
    const auto lines = plan::sliceAt(run.plan, run.answer, intermediate);
    for (const plan::SliceLine& line : lines) {
        const plan::Spur& spur = run.answer.spurs[line.spur];
        if (several) report += run.plan.bands[spur.band].name + "\t";
        report += std::to_string(spur.n) + "\t" + std::to_string(spur.m) + "\t" +
                  std::to_string(spur.order) + "\t" + std::string(plan::nameText(spur.name)) +
                  "\t" + text(spur.level) + "\t" + text(line.rejection) + "\t" + text(line.after) +
                  "\t" + text(line.centreFrom) + "\t" + text(line.centreTo) + "\t" +
                  text(line.spurFrom) + "\t" + text(line.spurTo) + "\t" + text(line.nearest) + "\n";
    }
    return report + verdictText(run, lines) + "\n";
}

namespace {

// A power of ten that cuts the LO's range into at least a thousand steps: the grid then comes
// as near the range's ends as a thousandth of it.
plan::Exact stepFor(const plan::Exact& width) {
    plan::Exact step = 1;
    if (width <= 0) return step;
    while (width / step > 10000) step *= 10;
    while (width / step < 1000) step /= 10;
    return step;
}

}  // namespace

// The search's N and M run from minus the count up to the count less one, so the counts are one
// above the plan's harmonics; its band is the passband, its LO the band's tuning at this IF, and
// its products N·LO + M·IF are the plan's up, and its responses of RF harmonic 1 down. The
// wanted is LO + IF (RF = LO + IF) on the low side, LO − IF on the high side, either way.
std::string answersLines(const PlanRun& run, const plan::Exact& intermediate) {
    std::string lines;
    for (const plan::Band& band : run.plan.bands) {
        const auto [low, high] = plan::passbandOf(band);
        const int s = plan::loSign(band);
        const plan::Exact loFrom = band.from + s * intermediate, loTo = band.to + s * intermediate;
        lines += "spursweep " + text(low) + " " + text(high) + " " + text(loFrom) + " " +
                 text(loTo) + " " + text(intermediate) + " " + text(intermediate) + " " +
                 std::to_string(run.plan.loHarmonics + 1) + " " +
                 std::to_string(run.plan.ifHarmonics + 1) + " " + text(stepFor(loTo - loFrom)) +
                 " --table --wanted 1," + (s < 0 ? "1" : "-1") + " --max-order " +
                 std::to_string(run.plan.maxOrder) + "\n";
    }
    return lines;
}

}  // namespace plan_command
