// One search's family table from the command line: the bytes spurchart prints for the results
// file spursweep would write for the same answers, from the chart's own table fed the hits
// straight from the sweep.
#pragma once

#include <optional>

#include "families/survey.h"
#include "sweep/sweep_records.h"
#include "sweep_command/command_search.h"

namespace sweep_command {

struct TableRequest {
    sweep::SearchParameters parameters;
    families::Product wanted;        // as --wanted gives it
    std::optional<double> maxOrder;  // as --max-order gives it
};

// Writes the table to the output and closes it. A search that could never end has the table of
// its file, the heading line, and is refused with its reason (status 2); an overflow has the
// table of the hits before it, and ends as the search would. A termination passes on to the
// caller.
Ending runTable(const TableRequest& request, const SearchOutput& output, SearchMachine& machine,
                unsigned usableCpus);

}  // namespace sweep_command
