// spursweep: the search of spursearch from the command line, its results file on standard output
// or in a file. Puts the platform under the command-line search: the output, the terminations,
// the CPUs and standard error's terminal; and is the one place a run ends.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/termination.h"
#include "platform_seam/command_entry.h"
#include "results/system_error_numbers.h"
#include "sweep_command/arguments.h"
#include "sweep_command/command.h"

namespace {

using sweep_command::failureStatus;

// Only for a command line that cannot be parsed; a bad answer or an output that cannot be opened
// gives failureStatus.
constexpr int usageStatus = 2;
constexpr std::string_view standardOutputTitle = "standard output";

void tellStandardError(const std::string& message) {
    platform::showOnStandardError("spursweep: " + message + "\n");
}

// The search calls back through this interface. search() has no handler around runSearch, so a
// TerminationRequested that leaves it goes straight to main.
class PlatformMachine final : public sweep_command::SearchMachine {
public:
    explicit PlatformMachine(bool toStandardOutput) : toStandardOutput_(toStandardOutput) {}

    void checkTermination() override { platform::throwIfTerminating(); }
    void checkOutputReader() override {
        // Asked only when the results go to standard output; a named file has no reader to lose.
        if (toStandardOutput_) platform::throwIfStandardOutputUnread();
    }
    std::optional<unsigned> progressColumns() override { return platform::standardErrorColumns(); }
    void showProgress(std::string_view bytes) noexcept override {
        platform::showOnStandardError(bytes);
    }

private:
    bool toStandardOutput_;
};

// The output the arguments name, or the message saying why it cannot be had.
std::variant<std::unique_ptr<results::MediaChannel>, std::string> openedOutput(
    const std::string& name) {
    if (name == sweep_command::standardOutputName) return platform::standardOutputChannel();
    results::OpenedChannel opened = platform::createOutputFile(name);
    if (!opened.outcome.ok()) {
        return sweep_command::failureMessage(
            {results::errorNumberOf(opened.outcome)
                 .value_or(core::ErrorNumber::unexpectedSystemError),
             core::Site::resultsCreate},
            name);
    }
    return std::move(opened.channel);
}

// What --help or --version asks for, on standard output; a reader that has gone ends it as it
// ends a search.
int replied(const std::string& text) {
    const auto output = platform::standardOutputChannel();
    const sweep_command::Ending ending = sweep_command::runReply(
        text, {*output, standardOutputTitle, false, platform::wholePipeWrite()});
    for (const std::string& message : ending.messages) tellStandardError(message);
    return ending.status;
}

int search(const sweep_command::SweepArguments& arguments) {
    const auto command = sweep_command::commandOf(arguments);
    if (const auto* refusal = std::get_if<sweep_command::Refusal>(&command)) {
        tellStandardError(refusal->message);
        return refusal->status;
    }
    auto output = openedOutput(arguments.output);
    if (const auto* refusal = std::get_if<std::string>(&output)) {
        tellStandardError(*refusal);
        return failureStatus;
    }
    const bool toStandardOutput = arguments.output == sweep_command::standardOutputName;
    PlatformMachine machine(toStandardOutput);
    const sweep_command::SearchOutput searchOutput{
        *std::get<0>(output),
        toStandardOutput ? standardOutputTitle : std::string_view(arguments.output),
        toStandardOutput && platform::standardOutputIsTerminal(), platform::wholePipeWrite()};
    const sweep_command::Ending ending =
        sweep_command::runCommand(std::get<sweep_command::Command>(command), searchOutput, machine,
                                  platform::usableCpuCount());
    for (const std::string& message : ending.messages) tellStandardError(message);
    return ending.status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::watchCommandTerminations();
    const sweep_command::CommandLine commandLine =
        sweep_command::parseCommandLine(platform::commandWords(argc, argv));
    if (const auto* usage = std::get_if<sweep_command::UsageError>(&commandLine)) {
        platform::showOnStandardError("spursweep: " + usage->message + "\n" + usage->usage);
        return usageStatus;
    }
    try {
        if (const auto* reply = std::get_if<sweep_command::Reply>(&commandLine)) {
            return replied(reply->text);
        }
        return search(std::get<sweep_command::SweepArguments>(commandLine));
    } catch (const core::TerminationRequested& termination) {
        return termination.exitStatus;
    }
}
