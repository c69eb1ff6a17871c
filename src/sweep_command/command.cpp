/*
 * Turns parsed arguments into a request that is ready to run, or into a refusal, and later hands
 * that request to its runner. The answers are read in both paths through searchOf, which turns a
 * fatal error into a refusal naming the answer. A scan takes its own path, because the answers it
 * varies must not be judged as typed.
 */
#include "sweep_command/command.h"

#include "core/fatal_error.h"
#include "sweep_command/answers.h"
#include "sweep_command/scan_values.h"

namespace sweep_command {

namespace {

std::variant<sweep::SearchParameters, Refusal> searchOf(const AnswerTexts& answers) {
    try {
        return readAnswers(answers);
    } catch (const core::FatalError& failure) {
        return Refusal{failureStatus, failureMessage(failure, answerNameAt(failure.site))};
    }
}

std::variant<Command, Refusal> scanOf(const SweepArguments& arguments) {
    const VaryArguments& vary = *arguments.vary;
    const ScanName name = *scanNameOf(vary.name);  // the command line let no other through
    AnswerTexts fixed = arguments.answers;
    // The varied answer, or both edges of a varied centre, is read as "0", so its typed text
    // cannot cause a refusal. The plan still gets the answers as typed, since a centre scan takes
    // its width from them: edges 10 and 20 keep a half width of 5.
    fixed[name.first].assign(1, '0');
    if (name.centre) fixed[name.first + 1].assign(1, '0');
    auto search = searchOf(fixed);
    if (auto* refusal = std::get_if<Refusal>(&search)) return std::move(*refusal);
    auto values = ScanValues::plan(name, vary.from, vary.to, vary.step,
                                   std::get<sweep::SearchParameters>(search), arguments.answers);
    if (auto* refusal = std::get_if<std::string>(&values)) {
        return Refusal{refusalStatus, std::move(*refusal)};
    }
    // The cast loses nothing, as the order is a whole number from 1 to 100.
    const int orders = static_cast<int>(arguments.maxOrder.value_or(scanOrdersUnlessGiven));
    return ScanRequest{std::get<ScanValues>(std::move(values)), vary.name, arguments.wanted,
                       orders};
}

}  // namespace

std::variant<Command, Refusal> commandOf(const SweepArguments& arguments) {
    if (arguments.vary) return scanOf(arguments);
    auto search = searchOf(arguments.answers);
    if (auto* refusal = std::get_if<Refusal>(&search)) return std::move(*refusal);
    const auto& parameters = std::get<sweep::SearchParameters>(search);
    if (arguments.table) return TableRequest{parameters, arguments.wanted, arguments.maxOrder};
    return parameters;
}

Ending runCommand(const Command& command, const SearchOutput& output, SearchMachine& machine,
                  unsigned usableCpus) {
    if (const auto* table = std::get_if<TableRequest>(&command)) {
        return runTable(*table, output, machine, usableCpus);
    }
    if (const auto* scan = std::get_if<ScanRequest>(&command)) {
        return runScan(*scan, output, machine, usableCpus);
    }
    // Whatever is left must be a search; a further alternative in Command needs its own test
    // above, or std::get throws here.
    return runSearch(std::get<sweep::SearchParameters>(command), output, machine, usableCpus);
}

}  // namespace sweep_command
