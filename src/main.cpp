// The entry point: takes the terminal, runs the dialogue, and on every way out gives the
// terminal back before the process ends.
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/vt_renderer.h"
#include "core/error_numbers.h"
#include "core/request_sites.h"
#include "core/termination.h"
#include "dialogue/main_flow.h"
#include "platform_seam/entry.h"
#include "results/error_report.h"
#include "results/results_file.h"

namespace {

constexpr int failureStatus = 1;

// How the run ended: the exit status, and the failure to report again once the terminal is
// back.
struct Ending {
    int status = 0;
    std::optional<core::FatalError> failure;
};

// Gives the terminal back when the run leaves its scope, whichever way it leaves.
class TerminalGivenBack {
public:
    explicit TerminalGivenBack(console::Console& console) : console_(console) {}
    ~TerminalGivenBack() { console_.endProgram(); }
    TerminalGivenBack(const TerminalGivenBack&) = delete;
    TerminalGivenBack& operator=(const TerminalGivenBack&) = delete;

private:
    console::Console& console_;
};

// The report on the program's screen. Should showing it fail too (a terminal that stopped
// reading, then a termination signal), the report still goes to standard error.
Ending reported(console::Console& console, results::ResultsFile& results,
                const core::FatalError& failure) noexcept {
    try {
        results::fatalError(console, results, failure);
    } catch (...) {
        results.closeQuietly();
    }
    return {failureStatus, failure};
}

Ending run(console::Console& console, results::ResultsFile& results, unsigned usableCpus) {
    const TerminalGivenBack givenBack(console);
    try {
        dialogue::SearchState state;
        dialogue::runMainFlow(state, console, results, usableCpus);
        return {};
    } catch (const core::FatalError& failure) {
        return reported(console, results, failure);
    } catch (const core::TerminationRequested& termination) {
        results.closeQuietly();
        return {termination.exitStatus, std::nullopt};
    } catch (const std::bad_alloc&) {
        return reported(console, results, {core::ErrorNumber::outOfMemory, core::Site::entryPoint});
    } catch (...) {
        return reported(console, results,
                        {core::ErrorNumber::unexpectedSystemError, core::Site::entryPoint});
    }
}

// The screen's copy of the report is gone once the terminal is given back, so the report is
// written again, with what the error number means, where the user can still read it.
void reportOnStandardError(const core::FatalError& failure, std::string_view explanation) {
    const std::string line = results::explainedReport(failure, explanation) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Error 5 says why the screen could not be shown: no terminal at all, or the size found and how
// to change it; a failed request of the results file names its target.
std::string explanationOf(const core::FatalError& failure, const console::Console& console,
                          const results::ResultsFile& results, std::string_view noTerminal) {
    if (failure.errorNumber == core::ErrorNumber::displayModeUnavailable &&
        failure.site == core::Site::displayMode) {
        if (!noTerminal.empty()) return std::string(noTerminal);
        if (!console.displayRefusal().empty()) return console.displayRefusal();
    }
    return results::explanationOf(failure, results);
}

}  // namespace

int main() {
    platform::watchTerminations();
    std::string_view noTerminal;
    const auto terminal = platform::takeTerminal(console::VtRenderer::finish(), &noTerminal);
    console::Console console(terminal.get());
    const auto media = platform::systemMedia();
    results::ResultsFile results(console, *media);

    const Ending ending = run(console, results, platform::usableCpuCount());
    if (ending.failure) {
        reportOnStandardError(*ending.failure,
                              explanationOf(*ending.failure, console, results, noTerminal));
    }
    return ending.status;
}
