/*
 * Puts a failure into words, each text built on a shorter one: the bare report, the report with an
 * explanation, then that behind a subject. The explanation for use without the report is built
 * separately and asks the results file for its failed target.
 */
#include "results/error_report.h"

#include "number_text/number_text.h"
#include "results/results_file.h"

namespace results {

using core::FatalError;
using number_text::formatNumber;

std::string reportText(const FatalError& failure) {
    std::string text = "Error";
    // The number text brings its own blank on either side, so none is added: "Error" and " 64 "
    // give "Error 64 ".
    text += formatNumber(std::uint32_t{errorNumberValue(failure.errorNumber)}).view();
    text += " at pgm-ctr:";
    text += formatNumber(siteNumber(failure.site)).view();
    return text;
}

std::string explainedReport(const FatalError& failure, std::string_view explanation) {
    return reportText(failure).append("- ").append(explanation);
}

std::string failureMessage(const FatalError& failure, std::string_view subject) {
    std::string message(subject);
    if (!message.empty()) message += ": ";
    return message + explainedReport(failure, core::errorExplanation(failure.errorNumber));
}

std::string explanationOf(const FatalError& failure, const ResultsFile& results) {
    std::string text(core::errorExplanation(failure.errorNumber));
    if (const std::string_view target = results.failedTarget(); !target.empty()) {
        text.append(": ").append(target);
    }
    return text;
}

}  // namespace results
