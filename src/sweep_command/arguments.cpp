#include "sweep_command/arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace sweep_command {

namespace {

constexpr std::string_view usageText =
    "Usage: spursweep [-o FILE] RF_LOW RF_HIGH LO_LOW LO_HIGH IF_LOW IF_HIGH\n"
    "                 LO_HARMONICS IF_HARMONICS STEP\n"
    "       spursweep --help | --version\n";

constexpr std::string_view description =
    "The exact search of spursearch from its nine answers, in the order its prompts\n"
    "ask them: its results file, byte for byte, on standard output or in FILE.\n";

constexpr std::string_view footer =
    "Each answer is read as spursearch reads it typed: 12.5, -.25, 1e3, 1.5D2,\n"
    "&H1F; what follows the number is ignored (100MHz is 100), text that is no\n"
    "number is 0. A search that could never end is refused (status 2).";

// The usage lines in place of the one CLI11 makes, which would not fit 80 columns.
class SweepFormatter final : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override {
        return std::string(usageText);
    }
};

// An answer may begin with "-" and a character that is neither a letter nor a digit ("-.25",
// "-&H10"); CLI11 would take it for an option, which never begins so. The blank put in front
// makes it an answer, and the number syntax skips it as it skips every leading blank. A file
// name after -o is left as it is.
std::vector<std::string> answersKeptFromOptions(std::vector<std::string> words) {
    bool fileNameNext = false;
    for (std::string& word : words) {
        if (word == "--") break;
        const bool optionLike = word.size() > 1 && word[0] == '-' && word[1] != '-' &&
                                !std::isalnum(static_cast<unsigned char>(word[1]));
        if (optionLike && !fileNameNext) word.insert(0, 1, ' ');
        fileNameNext = word == "-o" || word == "--output";
    }
    return words;
}

void addAnswers(CLI::App& app, SweepArguments& arguments) {
    for (std::size_t i = 0; i < answerCount; ++i) {
        const AnswerField& answer = answerFields[i];
        app.add_option(std::string(answer.name), arguments.answers[i], std::string(answer.meaning))
            ->required()
            ->type_name("");
    }
}

void addOutput(CLI::App& app, SweepArguments& arguments) {
    app.add_option("-o,--output", arguments.output,
                   "The results file, replaced if it exists (a device name\n"
                   "is a file name here); - or none: standard output")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](const std::string& name) {
                return name.empty() ? std::string("a file name, or - for standard output")
                                    : std::string();
            },
            ""));
}

// The words no answer or option took, in their order. CLI11 keeps the first "--" among them,
// which ends the options and is no word left over.
std::optional<CLI::ExtrasError> leftOver(std::vector<std::string> words) {
    const auto mark = std::find(words.begin(), words.end(), "--");
    if (mark != words.end()) words.erase(mark);
    if (words.empty()) return std::nullopt;
    std::string named;
    for (const std::string& word : words) named += (named.empty() ? "" : " ") + word;
    return CLI::ExtrasError(words.size() > 1 ? "The following arguments were not expected: " + named
                                             : "The following argument was not expected: " + named,
                            CLI::ExitCodes::ExtrasError);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& words) {
    CLI::App app(std::string(description), "spursweep");
    auto formatter = std::make_shared<SweepFormatter>();
    formatter->column_width(24);
    formatter->label("REQUIRED", "");
    formatter->label("Positionals", "Answers");
    app.formatter(formatter);
    app.footer(std::string(footer));
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", "spursweep " SPURSEARCH_VERSION,
                         "Print the version and exit");
    SweepArguments arguments;
    addAnswers(app, arguments);
    addOutput(app, arguments);
    // CLI11 takes the words last first; it would also name the words left over last first, so
    // they are named here in the order given.
    app.allow_extras();
    std::vector<std::string> reversed = answersKeptFromOptions(words);
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
        if (const auto extras = leftOver(app.remaining())) throw *extras;
    } catch (const CLI::CallForHelp&) {
        return Reply{app.help()};
    } catch (const CLI::CallForVersion& version) {
        return Reply{std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what(), std::string(usageText)};
    }
    return arguments;
}

}  // namespace sweep_command
