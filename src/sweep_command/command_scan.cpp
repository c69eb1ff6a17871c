/*
 * Runs one search after another and turns each into a line of a TAB-separated table. runScan
 * writes the header, then takes each point of the plan through valueLine, which ends in scanLine
 * for a search that ran and in scanNoteLine for one that could not. The header and both kinds of
 * line must keep the same K + 8 columns, so a column added to one has to be added to the others.
 */
#include "sweep_command/command_scan.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "families/number_style.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/answers.h"
#include "sweep_command/search_families.h"
#include "sweep_command/search_run.h"

namespace sweep_command {

namespace {

void addCell(std::string& line, std::string_view cell) {
    line += '\t';
    line += cell;
}

// Sums hits by order, with the order itself as index; slot 0 stays unused, so 5 orders take 6
// slots. Families and facts run in parallel, entry i of one belonging to entry i of the other.
std::vector<std::uint64_t> spurHitsByOrder(const families::FamilyAnalysis& analysis, int orders) {
    std::vector<std::uint64_t> hits(static_cast<std::size_t>(orders) + 1);
    const std::vector<families::Family>& families = analysis.summary().families();
    for (std::size_t i = 0; i < families.size(); ++i) {
        const families::FamilyFacts& facts = analysis.facts()[i];
        // The range test comes before the cast below, which would otherwise index outside the
        // vector.
        if (facts.wanted || facts.order < 1 || facts.order > orders) continue;
        // A family of order 2.5 is counted under neither 2 nor 3.
        if (facts.order != std::floor(facts.order)) continue;
        hits[static_cast<std::size_t>(facts.order)] += families[i].hits;
    }
    return hits;
}

// nearest, spur, at LO, at IF; empty cells where no kept spur shares a tuning state with the
// wanted.
void addNearest(std::string& line, const families::FamilyAnalysis& analysis) {
    const std::optional<int> nearest = analysis.nearestFamily();
    if (!nearest) {
        // One TAB for each of the four empty cells, so that the note stays in its column.
        line += "\t\t\t\t";
        return;
    }
    const families::Family& family = analysis.summary().families()[*nearest];
    const families::Approach& approach = *analysis.facts()[*nearest].nearest;
    addCell(line, families::derivedText(approach.distance, families::Digits::shortest));
    addCell(line,
            families::shortestSingleText(family.n) + "," + families::shortestSingleText(family.m));
    addCell(line, families::shortestSingleText(approach.lo));
    addCell(line, families::shortestSingleText(approach.intermediate));
}

// The line of the value at `point`: its search read twice, or why it could not run.
std::string valueLine(const ScanRequest& request, const ScanPoint& point, HitReadings& readings) {
    // A failure already met in planning the point is reported before a plan is made, since the
    // variant then holds no parameters.
    if (const auto* failure = std::get_if<core::FatalError>(&point.search)) {
        return scanNoteLine(point.valueText, request.orders,
                            failureMessage(*failure, answerNameAt(failure->site)));
    }
    const sweep::SweepPlan plan(std::get<sweep::SearchParameters>(point.search));
    if (const auto& reason = plan.endlessReason()) {
        return scanNoteLine(point.valueText, request.orders, *reason);
    }
    families::AnalysisOptions options;
    // The nearest spur is sought within the same orders as the columns show.
    options.maxOrder = request.orders;
    SearchFamilies families(request.wanted, options);
    // A failed read gives up the counts gathered so far: the line carries the note alone, and the
    // caller goes on to the next value.
    if (const auto failure = readings.read(plan, families)) {
        return scanNoteLine(point.valueText, request.orders, failureMessage(*failure));
    }
    return scanLine(point.valueText, families.analysis(), request.orders);
}

}  // namespace

std::string scanHeader(std::string_view name, int orders) {
    std::string line(name);
    addCell(line, "hits");
    addCell(line, "families");
    for (int order = 1; order <= orders; ++order) addCell(line, "order " + std::to_string(order));
    for (const char* cell : {"nearest", "spur", "at LO", "at IF", "note"}) addCell(line, cell);
    return line + "\n";
}

std::string scanLine(std::string_view valueText, const families::FamilyAnalysis& analysis,
                     int orders) {
    std::string line(valueText);
    addCell(line, std::to_string(analysis.summary().hitCount()));
    addCell(line, std::to_string(analysis.summary().families().size()));
    const std::vector<std::uint64_t> hits = spurHitsByOrder(analysis, orders);
    for (int order = 1; order <= orders; ++order) {
        addCell(line, std::to_string(hits[static_cast<std::size_t>(order)]));
    }
    addNearest(line, analysis);
    // The last TAB opens the empty note cell.
    return line + "\t\n";
}

std::string scanNoteLine(std::string_view valueText, int orders, std::string_view note) {
    std::string line(valueText);
    // With 5 orders these are 11 TABs: hits, families, five orders, nearest, spur, at LO and at
    // IF. addCell puts the twelfth before the note, which makes 13 columns, as in the header.
    line.append(static_cast<std::size_t>(orders) + 6, '\t');  // hits to at IF
    addCell(line, note);
    return line + "\n";
}

Ending runScan(const ScanRequest& request, const SearchOutput& output, SearchMachine& machine,
               unsigned usableCpus) {
    RunOutput run(machine, output);
    return endingOf(run.lines, output, [&] {
        run.lines.writeLines(scanHeader(request.name, request.orders));
        // Handing over here lets the header out before the first search, which may take long.
        run.lines.handOver();
        // One reader serves all the values in turn, while valueLine makes fresh families for each,
        // so no hits carry over from one line to the next.
        HitReadings readings(run, machine, usableCpus);
        for (std::uint64_t k = 0; k < request.values.count(); ++k) {
            run.lines.writeLines(valueLine(request, request.values.point(k), readings));
            run.lines.handOver();
        }
        run.lines.close(core::Site::resultsClose);
        // The status is 0 even when some lines carry notes; a value that could not run does not
        // fail the scan.
        return Ending{};
    });
}

}  // namespace sweep_command
