/*
 * Turns the words after the program's name into Arguments, or into a UsageError with the sentence
 * to show. parseArguments answers --help and --version first, then splits the words at the first
 * "--": CLI11 sorts those before it into the string lists of Words, and a word after it is taken
 * as the file. Checker then goes through the lists option by option and stops at the first
 * complaint. CLI11 is left to collect text only, so numbers, repetitions and options that depend
 * on each other are judged here; its own parse errors are passed on in its words.
 */
#include "chart_command/arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace chart_command {

const std::string_view usageText =
    "usage: spurchart FILE [OPTION]...\n"
    "       spurchart --help | --version\n"
    "Prints the spur families of the results FILE as a TAB-separated table: their\n"
    "hits, LO, IF and RF ranges, order, nearest approach to the wanted, and level.\n"
    "Outputs (each replaced if it exists; none may be an input):\n"
    "  --svg OUT          the spur chart and the distance chart as SVG\n"
    "  --html OUT         the same charts as an interactive HTML page\n"
    "  --csv OUT          every hit as N,M,order,LO,IF,RF[,level],delta\n"
    "The families:\n"
    "  --wanted N,M       the wanted product N*LO + M*IF (default 1,1)\n"
    "  --max-order K      keep the families of order |N|+|M| at most K\n"
    "  --levels FILE      the mixer's spur table: dBc for each |N| and |M|\n"
    "  --below DBC        with --levels: keep the families at or above DBC\n"
    "  --file-digits      show the file's own 16-digit numbers, not the shortest\n"
    "The charts:\n"
    "  --x lo|if|auto     the variable across the spur chart (default auto: the one\n"
    "                     with more distinct values)\n"
    "  --band LOW HIGH    the passband's edges in MHz\n"
    "  --guard MHZ        the guard around the wanted, as +/- lines on the distance\n"
    "                     chart\n"
    "  --                 what follows is FILE, even if it begins with '-'\n";

namespace {

// The values of each option, as CLI11 collects them; the checks and their sentences are ours.
struct Words {
    std::string file;
    // Kept apart from the name, because a name can be given and empty: `spurchart -- ""` gets
    // another message than no file at all.
    bool fileGiven = false;
    // Lists rather than single values, so that a repeated option leaves a trace: `--svg a --svg b`
    // puts two words here. An empty list means the option was not given.
    std::vector<std::string> svg, html, csv, levels, wanted, maxOrder, below, guard, band, across;
    bool fileDigits = false;
};

void declare(CLI::App& app, Words& words) {
    // Called without a name, this takes CLI11's own help flag away; questionOf has looked for
    // --help before CLI11 runs.
    app.set_help_flag();
    // Words CLI11 cannot place go to remaining() instead of raising an error, so that leftOver can
    // word the message.
    app.allow_extras();
    app.add_option("FILE", words.file);
    // TakeAll keeps the values of every occurrence for once() to count. Without extra arguments an
    // option stops at its own count, so in `--svg out.svg results.txt` the second word is still
    // free to be FILE.
    const auto option = [&](const char* name, std::vector<std::string>& values, int count) {
        app.add_option(name, values)
            ->expected(count)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false);
    };
    option("--svg", words.svg, 1);
    option("--html", words.html, 1);
    option("--csv", words.csv, 1);
    option("--levels", words.levels, 1);
    option("--wanted", words.wanted, 1);
    option("--max-order", words.maxOrder, 1);
    option("--below", words.below, 1);
    option("--guard", words.guard, 1);
    option("--band", words.band, 2);
    option("--x", words.across, 1);
    app.add_flag("--file-digits", words.fileDigits);
}

// Turns the collected words into the arguments, one check after another.
class Checker {
public:
    explicit Checker(const Words& words) : w_(words) {}

    // The chain runs the checks in the order written and ends at the first false, when error_
    // holds that check's sentence. consistent() has to stay last, as it looks at values the others
    // have stored.
    std::variant<Arguments, UsageError> check() {
        if (!w_.fileGiven) return UsageError{"no results file given"};
        if (w_.file.empty()) return UsageError{"the results file's name is empty"};
        a_.resultsFile = w_.file;
        if (!fileName("--svg", w_.svg, a_.svgFile) || !fileName("--html", w_.html, a_.htmlFile) ||
            !fileName("--csv", w_.csv, a_.csvFile) ||
            !fileName("--levels", w_.levels, a_.levelsFile) || !wanted() || !maxOrder() ||
            !number("--below", w_.below, a_.below) || !number("--guard", w_.guard, a_.guard) ||
            !band() || !across() || !consistent()) {
            return error_;
        }
        a_.digits = w_.fileDigits ? families::Digits::file : families::Digits::shortest;
        return a_;
    }

private:
    // The result is always false, so a check can keep its message and end in one return.
    bool fail(std::string message) {
        error_.message = std::move(message);
        return false;
    }

    // Compares the collected words with what one use of the option gives. For --band, with a count
    // of 2, four words mean a second use and one word is too few. No words at all pass, and the
    // caller then leaves the default as it is.
    bool once(std::string_view option, const std::vector<std::string>& values, std::size_t count) {
        if (values.size() > count) return fail(std::string(option) + " given twice");
        if (values.size() < count && !values.empty()) {
            return fail(std::string(option) + " needs " + std::to_string(count) + " values");
        }
        return true;
    }

    bool fileName(std::string_view option, const std::vector<std::string>& values,
                  std::optional<std::string>& name) {
        if (!once(option, values, 1)) return false;
        if (values.empty()) return true;
        // An empty name can reach this point from a quoted empty word; an option that was not
        // given has already returned above and leaves the name unset.
        if (values[0].empty()) return fail(std::string(option) + ": the file's name is empty");
        name = values[0];
        return true;
    }

    bool number(std::string_view option, const std::vector<std::string>& values,
                std::optional<double>& value) {
        if (!once(option, values, 1)) return false;
        if (values.empty()) return true;
        // Stored before it is tested: the optional is left empty when the word cannot be read as a
        // number, and the next line turns that into the message.
        value = families::numberOf(values[0]);
        if (!value) return fail(std::string(option) + " takes a number, not " + values[0]);
        return true;
    }

    bool wanted() {
        if (!once("--wanted", w_.wanted, 1)) return false;
        if (w_.wanted.empty()) return true;
        return take(families::wantedOf(w_.wanted[0]), a_.wanted);
    }

    bool maxOrder() {
        if (!once("--max-order", w_.maxOrder, 1)) return false;
        if (w_.maxOrder.empty()) return true;
        // emplace() makes the optional hold a 0 for take() to write over. If the reading fails the
        // 0 stays behind, but check() then returns the error and not the arguments.
        return take(families::maxOrderOf(w_.maxOrder[0]), a_.maxOrder.emplace());
    }

    // For readers that give either a value or their own complaint: the value goes to the target,
    // the complaint becomes this checker's error with its wording unchanged.
    template <class Value, class Target>
    bool take(std::variant<Value, UsageError> read, Target& target) {
        if (auto* error = std::get_if<UsageError>(&read)) return fail(std::move(error->message));
        target = std::get<Value>(read);
        return true;
    }

    bool band() {
        if (!once("--band", w_.band, 2)) return false;
        if (w_.band.empty()) return true;
        const auto low = families::numberOf(w_.band[0]), high = families::numberOf(w_.band[1]);
        if (!low) return fail("--band: LOW must be a number in MHz, not " + w_.band[0]);
        if (!high) return fail("--band: HIGH must be a number in MHz, not " + w_.band[1]);
        // Written as a negation so that a NaN, which compares false with everything, is refused
        // too. Equal edges also fail: 100 200 passes, 100 100 does not.
        if (!(*low < *high)) return fail("--band: LOW must be below HIGH");
        a_.band = drawing::Band{*low, *high};
        return true;
    }

    bool across() {
        if (!once("--x", w_.across, 1)) return false;
        if (w_.across.empty()) return true;
        const std::string& value = w_.across[0];
        if (value == "lo")
            a_.across = drawing::Across::lo;
        else if (value == "if")
            a_.across = drawing::Across::intermediate;
        else if (value == "auto")
            a_.across = drawing::Across::automatic;
        else
            return fail("--x takes lo, if or auto, not " + value);
        return true;
    }

    // Options that mean something only beside another.
    bool consistent() {
        // Zero, negative values and NaN all fail this form of the test; a guard not given is no
        // problem.
        if (a_.guard && !(*a_.guard > 0)) return fail("--guard: MHZ must be above 0");
        if (a_.below && !a_.levelsFile) {
            return fail("--below compares the levels of a spur table: give --levels FILE too");
        }
        const bool chart = a_.svgFile || a_.htmlFile;
        // For --x the collected words are asked, because the stored value is automatic both by
        // default and after `--x auto`.
        if (!chart && (a_.band || a_.guard || !w_.across.empty())) {
            return fail("--band, --guard and --x shape the charts: give --svg or --html too");
        }
        return true;
    }

    const Words& w_;
    Arguments a_;
    UsageError error_;
};

// What CLI11 left over: an option it does not know, or a second file.
UsageError leftOver(const std::vector<std::string>& remaining, const std::string& file,
                    bool optionsEnded = false) {
    // The whole list is searched for an option before a second file is blamed, since a mistyped
    // option can leave its value behind as well: `--svgg out.svg` leaves two words. A lone "-" is
    // not an option but the name of standard input.
    for (const std::string& word : remaining) {
        if (!optionsEnded && word.starts_with('-') && word.size() > 1) {
            return {"unknown option " + word};
        }
    }
    // Needs at least one word in the list, which both callers see to.
    return {"one results file at a time (" + file + " and " + remaining.front() + ")"};
}

// --help or --version, which answer whatever else stands on the line, up to a "--".
enum class Question : std::uint8_t { none, help, version };

// The place of a word does not matter, so `--svg --help` asks for help although a file name was
// due there. Of --help and --version the first on the line wins.
Question questionOf(const std::vector<std::string_view>& words) {
    for (const std::string_view word : words) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") return Question::help;
        if (word == "--version") return Question::version;
    }
    return Question::none;
}

}  // namespace

std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string_view>& words) {
    if (const Question question = questionOf(words); question != Question::none) {
        Arguments asked;
        asked.help = question == Question::help;
        asked.version = question == Question::version;
        return asked;
    }
    // What follows a "--" is the file whatever it looks like; CLI11 gets the words before it.
    const auto end = std::find(words.begin(), words.end(), "--");
    // Empty when there is no "--" or nothing stands after it; the iterator is moved past the "--"
    // only when one was found.
    const std::vector<std::string_view> files(end == words.end() ? end : end + 1, words.end());
    CLI::App app{"", "spurchart"};
    Words collected;
    declare(app, collected);
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(std::make_reverse_iterator(end), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what()};
    }
    collected.fileGiven = app.count("FILE") > 0;
    if (!app.remaining().empty()) return leftOver(app.remaining(), collected.file);
    for (const std::string_view file : files) {
        // The last argument says that options have ended, so `a.txt -- -b` is told as two files
        // and not as an unknown option. The loop also catches two files after the "--", as the
        // first one sets fileGiven.
        if (collected.fileGiven) return leftOver({std::string(file)}, collected.file, true);
        collected.file = file;
        collected.fileGiven = true;
    }
    return Checker(collected).check();
}

}  // namespace chart_command
