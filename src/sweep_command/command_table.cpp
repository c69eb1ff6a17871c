/*
 * Runs one search into families and prints their table. The ending is settled first and returned
 * only after the table is written and closed, so a refused or failed search still leaves its
 * output.
 */
#include "sweep_command/command_table.h"

#include "families/table.h"
#include "sweep/sweep_plan.h"
#include "sweep_command/search_families.h"
#include "sweep_command/search_run.h"

namespace sweep_command {

Ending runTable(const TableRequest& request, const SearchOutput& output, SearchMachine& machine,
                unsigned usableCpus) {
    RunOutput run(machine, output);
    return endingOf(run.lines, output, [&] {
        const sweep::SweepPlan plan(request.parameters);
        families::AnalysisOptions options;
        options.maxOrder = request.maxOrder;
        SearchFamilies families(request.wanted, options);
        Ending ending;
        if (const auto& reason = plan.endlessReason()) {
            // No read takes place on this path, yet the table below needs an analysis to print.
            families.startAnalysis();  // of no hits, as of the file's head lines alone
            ending = {refusalStatus, {*reason}};
        } else if (const auto failure =
                       HitReadings(run, machine, usableCpus).read(plan, families)) {
            // Only the ending is set here; control goes on to print the families gathered before
            // the failure.
            ending = {failureStatus, {messageOf(*failure, output)}};
        }
        run.lines.writeLines(
            families::familyTable(families.analysis(), families::Digits::shortest));
        run.lines.close(core::Site::resultsClose);
        return ending;
    });
}

}  // namespace sweep_command
