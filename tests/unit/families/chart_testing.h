// Results files for the chart library's tests, built from hit lines as spursearch writes them,
// and the two readings of one through the survey and the analysis.
#pragma once

#include <string>
#include <vector>

#include "families/analysis.h"
#include "families/readings.h"
#include "families/results_reader.h"
#include "families/survey.h"
#include "unit/results/results_files.h"

namespace families::testing {

inline const std::string resultsHead = testing_support::resultsHead();

// One hit line of texts as the file writes them, without their blanks: N, M, IF, LO, RF.
inline std::string hitLine(const std::string& n, const std::string& m, const std::string& ifText,
                           const std::string& lo, const std::string& rf) {
    std::string line;
    for (const std::string* text : {&m, &n, &ifText, &lo, &rf}) {
        line += '\t';
        line += text->starts_with('-') ? *text : " " + *text;
        line += ' ';
    }
    return line + "\r\n";
}

// Hits whose extremes come in any order: 1000.099975585938 and 1000.100036621094's texts differ
// in the last digit only, and the values of 999.9999389648438 and 1000 are one unit apart.
inline const std::string unorderedExtremes =
    "\t 1 \t 0 \t 100 \t 900 \t 100 \r\n"
    "\t 1 \t 1 \t 100 \t 1000.099975585938 \t 1100.099975585938 \r\n"
    "\t 1 \t 1 \t 100.5 \t 999.9999389648438 \t 1100.499938964844 \r\n"
    "\t 1 \t 0 \t 200 \t 900 \t 200 \r\n"
    "\t 1 \t 1 \t 99.5 \t 1000.100036621094 \t 1099.600036621094 \r\n"
    "\t 1 \t 1 \t 100 \t 1000 \t 1100 \r\n"
    "\t-1 \t 2 \t .5 \t 1000 \t 1999.5 \r\n"
    "\t 1 \t 0 \t 150 \t 900 \t 150 \r\n";

inline void readInto(const std::string& file, HitSink& sink) {
    ResultsReader reader(sink);
    reader.feed(file);
    reader.finish();
}

// Both readings of a file: the survey, then the analysis with its sinks.
struct Analysed {
    FamilyReadings readings;
    const FamilyAnalysis* analysis;

    Analysed(const std::string& file, Product wanted, const AnalysisOptions& options,
             const std::vector<AnalysedHitSink*>& sinks = {})
        : readings(wanted, options) {
        readInto(file, readings.survey());
        analysis = &readings.startAnalysis();
        SecondReading second = readings.secondReading(sinks);
        readInto(file, second);
    }
};

}  // namespace families::testing
