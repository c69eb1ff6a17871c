#include "sweep_command/arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "families/family_options.h"
#include "sweep_command/scan_values.h"

namespace sweep_command {

namespace {

constexpr std::string_view usageText =
    "Usage: spursweep [-o FILE] RF_LOW RF_HIGH LO_LOW LO_HIGH IF_LOW IF_HIGH\n"
    "                 LO_HARMONICS IF_HARMONICS STEP\n"
    "       spursweep [-o FILE] --table [--wanted N,M] [--max-order K]\n"
    "                 RF_LOW ... STEP\n"
    "       spursweep [-o FILE] --vary NAME FROM TO STEP [--wanted N,M]\n"
    "                 [--max-order K] RF_LOW ... STEP\n"
    "       spursweep --help | --version\n";

constexpr std::string_view description =
    "The exact search of spursearch from its nine answers, in the order its prompts\n"
    "ask them: its results file, byte for byte, on standard output or in FILE; or\n"
    "the family table spurchart prints for that file; or one search for each value\n"
    "of one answer, a line each.\n";

constexpr std::string_view footer =
    "Each answer is read as spursearch reads it typed: 12.5, -.25, 1e3, 1.5D2,\n"
    "&H1F; what follows the number is ignored (100MHz is 100), text that is no\n"
    "number is 0. A search that could never end is refused (status 2).\n"
    "\n"
    "--vary: NAME is rf-low, rf-high, lo-low, lo-high, if-low, if-high,\n"
    "lo-harmonics, if-harmonics or step, or if or lo: the centre of that range,\n"
    "both edges moving with it and the typed width kept. The values are\n"
    "FROM + k*STEP while at most TO, exact, each rounded as typed. A line a value,\n"
    "TAB-separated: the value, hits, families, the spurs' hits of each order 1 to\n"
    "K, the nearest approach of a kept spur to the wanted, that spur (N,M), its LO\n"
    "and IF, and a note: why the search of a value could not run.";

// The usage lines in place of the one CLI11 makes, which would not fit 80 columns.
class SweepFormatter final : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override {
        return std::string(usageText);
    }
};

// An answer may begin with "-" and a character that is neither a letter nor a digit ("-.25",
// "-&H10"); CLI11 would take it for an option, which never begins so. The blank put in front
// makes it an answer, and the number syntax skips it as it skips every leading blank. The
// value of an option that is no typed number (a file name after -o, N,M, K) is left as it is.
std::vector<std::string> answersKeptFromOptions(std::vector<std::string> words) {
    bool verbatimNext = false;
    for (std::string& word : words) {
        if (word == "--") break;
        const bool optionLike = word.size() > 1 && word[0] == '-' && word[1] != '-' &&
                                !std::isalnum(static_cast<unsigned char>(word[1]));
        if (optionLike && !verbatimNext) word.insert(0, 1, ' ');
        verbatimNext =
            word == "-o" || word == "--output" || word == "--wanted" || word == "--max-order";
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

// The texts of the options of the table and the scan, as CLI11 collects them.
struct FamilyWords {
    std::vector<std::string> vary;
    std::optional<std::string> wanted;
    std::optional<std::string> maxOrder;
};

void addFamilyOptions(CLI::App& app, SweepArguments& arguments, FamilyWords& words) {
    app.add_flag("--table", arguments.table,
                 "Print spurchart's family table of the search in\n"
                 "place of the results file");
    app.add_option("--vary", words.vary,
                   "One search for each value of NAME from FROM to TO\n"
                   "by STEP, a line each (see below)")
        ->expected(4)
        ->option_text("NAME FROM TO STEP");
    app.add_option("--wanted", words.wanted,
                   "With --table or --vary: the wanted product\n"
                   "N*LO + M*IF (default 1,1)")
        ->type_name("N,M");
    app.add_option("--max-order", words.maxOrder,
                   "With --table: keep the families of order |N|+|M| at\n"
                   "most K; with --vary: the last order column, and the\n"
                   "spurs the nearest is sought among (1 to 100, default 5)")
        ->type_name("K");
}

// The table's and the scan's options, checked one after another: the sentence of the first that
// cannot be followed.
std::optional<std::string> takeFamilyOptions(const FamilyWords& words, SweepArguments& arguments) {
    if (!words.vary.empty()) {
        if (!scanNameOf(words.vary[0])) {
            return "--vary: NAME is " + scanNameList() + "; not " + words.vary[0];
        }
        arguments.vary = VaryArguments{words.vary[0], words.vary[1], words.vary[2], words.vary[3]};
    }
    if (arguments.table && arguments.vary) {
        return std::string("--table and --vary print different things: give one");
    }
    if ((words.wanted || words.maxOrder) && !arguments.table && !arguments.vary) {
        return std::string(
            "--wanted and --max-order shape the table or the scan: give --table or "
            "--vary too");
    }
    if (words.wanted) {
        auto read = families::wantedOf(*words.wanted);
        if (auto* error = std::get_if<families::UsageError>(&read)) return error->message;
        arguments.wanted = std::get<families::Product>(read);
    }
    if (!words.maxOrder) return std::nullopt;
    auto read = families::maxOrderOf(*words.maxOrder);
    if (auto* error = std::get_if<families::UsageError>(&read)) return error->message;
    const double order = std::get<double>(read);
    if (arguments.vary && (order != std::floor(order) || order < 1 || order > mostScanOrders)) {
        return "--max-order: K must be a whole number from 1 to " + std::to_string(mostScanOrders) +
               " with --vary";
    }
    arguments.maxOrder = order;
    return std::nullopt;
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
    FamilyWords familyWords;
    addAnswers(app, arguments);
    addOutput(app, arguments);
    addFamilyOptions(app, arguments, familyWords);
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
    if (const auto problem = takeFamilyOptions(familyWords, arguments)) {
        return UsageError{*problem, std::string(usageText)};
    }
    return arguments;
}

}  // namespace sweep_command
