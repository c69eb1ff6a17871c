#include "sweep_command/command.h"

#include "core/fatal_error.h"
#include "sweep_command/answers.h"

namespace sweep_command {

std::variant<Command, Refusal> commandOf(const SweepArguments& arguments) {
    sweep::SearchParameters parameters;
    try {
        parameters = readAnswers(arguments.answers);
    } catch (const core::FatalError& failure) {
        return Refusal{failureStatus, failureMessage(failure, answerNameAt(failure.site))};
    }
    if (arguments.table) return TableRequest{parameters, arguments.wanted, arguments.maxOrder};
    return parameters;
}

Ending runCommand(const Command& command, const SearchOutput& output, SearchMachine& machine,
                  unsigned usableCpus) {
    if (const auto* table = std::get_if<TableRequest>(&command)) {
        return runTable(*table, output, machine, usableCpus);
    }
    return runSearch(std::get<sweep::SearchParameters>(command), output, machine, usableCpus);
}

}  // namespace sweep_command
