// The entry point: takes the terminal, runs the dialogue, and on every way out gives the
// terminal back before the process ends.
#include <cstdio>
#include <string>

#include "platform/signals.h"
#include "platform/tty.h"
#include "search/main_flow.h"
#include "textio/console.h"
#include "textio/fatal_error.h"
#include "textio/results_file.h"

namespace {

constexpr int failureStatus = 1;

// The screen's copy of the report is gone once the terminal is given back, so the report is
// written again, with what the error number means, where the user can still read it.
void reportOnStandardError(const textio::FatalError& failure) {
    const std::string line = textio::reportText(failure) + "- " +
                             std::string(textio::errorExplanation(failure.errorNumber)) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

int main() {
    platform::installSignalHandlers();
    const auto tty = platform::Tty::open();
    textio::Console console(tty.get());
    textio::ResultsFile results(console);
    search::SearchState state;

    auto giveBackTerminal = [&] {
        console.endProgram();
        if (tty) tty->restore();
    };

    try {
        search::runMainFlow(state, console, results);
        giveBackTerminal();
        return 0;
    } catch (const textio::FatalError& failure) {
        textio::fatalError(console, results, failure);
        giveBackTerminal();
        reportOnStandardError(failure);
        return failureStatus;
    } catch (const platform::TerminationRequested& termination) {
        results.closeQuietly();
        giveBackTerminal();
        return 128 + termination.signalNumber;
    }
}
