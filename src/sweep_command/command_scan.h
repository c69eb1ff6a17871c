// A scan from the command line: one search for each value of an answer or of a range's centre,
// each read into its families as the table's search is, and one TAB-separated line a value under
// a header line, each line out before the next search starts.
#pragma once

#include <string>
#include <string_view>

#include "families/analysis.h"
#include "families/survey.h"
#include "sweep_command/command_search.h"
#include "sweep_command/scan_values.h"

namespace sweep_command {

struct ScanRequest {
    ScanValues values;
    std::string name;  // as --vary gives it: the header's first column
    families::Product wanted;
    int orders;  // K: the order columns run from 1 to K, and the nearest is sought among the
                 // spurs of order at most K
};

// Writes the scan to the output and closes it. A value whose search cannot run (a value too
// large for a Single, a search that could never end, an overflow) has its line, the counts empty
// and the reason in the note, and the scan goes on. A termination passes on to the caller.
Ending runScan(const ScanRequest& request, const SearchOutput& output, SearchMachine& machine,
               unsigned usableCpus);

// NAME, hits, families, order 1 ... order K, nearest, spur, at LO, at IF, note; TAB-separated,
// ended by LF.
std::string scanHeader(std::string_view name, int orders);

// The line of one value's search from its analysis: the value, the hit count, the family count,
// the spurs' hits of each order 1 to K (a family of an order that is no whole number in none),
// the nearest approach of a kept spur to the wanted, that spur as N,M and its LO and IF, all in
// shortest digits, and an empty note.
std::string scanLine(std::string_view valueText, const families::FamilyAnalysis& analysis,
                     int orders);

// The line of a value whose search could not run: its counts empty, the reason in the note.
std::string scanNoteLine(std::string_view valueText, int orders, std::string_view note);

}  // namespace sweep_command
