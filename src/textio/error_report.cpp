/*
 * Words a failure as one row of text, and shows it before closing the results file.
 */
#include "textio/error_report.h"

#include "textio/console.h"
#include "textio/number_text.h"
#include "textio/results_file.h"

namespace textio {

std::string reportText(const FatalError& failure) {
    std::string text = "Error";
    // Number texts carry a blank on both sides, hence two blanks in "Error 64  at".
    text += formatNumber(std::uint32_t{errorNumberValue(failure.errorNumber)}).view();
    text += " at pgm-ctr:";
    text += formatNumber(siteNumber(failure.site)).view();
    return text;
}

void fatalError(Console& console, ResultsFile& results, const FatalError& failure) {
    console.newLine();
    console.printReport(reportText(failure));
    results.closeQuietly();
}

}  // namespace textio
