/*
 * Reads the command line in two passes: the first looks only for help or version, the second takes
 * the words in order into an Arguments value or stops at the first error. The outputs' table
 * drives both the usage text and the recognised output options, so a new row there appears in
 * both. Values are checked only as far as their syntax goes; whether an IF lies in the plan's
 * range or a file can be opened is left to whoever runs the plan.
 */
#include "plan_command/arguments.h"

#include "plan_command/outputs.h"
#include "plan_command/text_escapes.h"

namespace plan_command {

std::string usageText() {
    std::string text =
        "usage: spurplan [PLAN.toml] [--set KEY=VALUE]... [OPTION]...\n"
        "       spurplan --help | --version\n"
        "Prints the spur-free IF zones of the frequency plan PLAN.toml as a\n"
        "TAB-separated table: each zone's edges, width and the spurs closing it.\n"
        "  --set KEY=VALUE    sets a key of the plan (rf.from=2400, conversion=down)\n"
        "                     or of a band (band.NAME.KEY=VALUE); without PLAN.toml\n"
        "                     the --set words are the whole plan\n"
        "  --at IF            prints the spurs that count at IF instead, worst first\n"
        "  --answers IF       prints the spursweep command line that checks IF\n"
        "Outputs (each replaced if it exists; none may be an input):\n";
    for (const FileOutput& output : fileOutputs()) {
        std::string line = "  " + std::string(output.option) + " OUT";
        // Pads the row to column 21, where the help of the fixed rows begins: "  --csv OUT" has 11
        // characters and gets 10 spaces. A longer row would be cut, so an option's name may have
        // at most 14 characters to keep a space before its help.
        line.resize(21, ' ');
        text += line + std::string(output.help) + "\n";
    }
    text += "  --                 what follows is PLAN.toml, even if it begins with '-'\n";
    return text;
}

namespace {

// The first alternative is the parsed number. The other one is dropped, as take() words its own
// message.
std::optional<plan::Exact> intermediateOf(const std::string& text) {
    const auto value = plan::decimalOf(text);
    if (value.index() != 0) return std::nullopt;
    return std::get<plan::Exact>(value);
}

const FileOutput* outputNamed(std::string_view option) {
    for (const FileOutput& output : fileOutputs()) {
        if (output.option == option) return &output;
    }
    return nullptr;
}

// Good for one parse only: a_ and error_ gather state as the words go by and are not reset.
class Parser {
public:
    std::variant<Arguments, UsageError> parse(const std::vector<std::string>& words) {
        // Help and version win over errors elsewhere on the line, so "--bogus --help" still gives
        // help. Even a word standing where a value is due counts, as in "--at --help". After "--"
        // they are plain words.
        for (const std::string& word : words) {
            if (word == "--") break;
            if (word == "--help" || word == "-h" || word == "--version") {
                a_.help = word != "--version";
                a_.version = word == "--version";
                return a_;
            }
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            if (word == "--") {
                for (++i; i < words.size(); ++i) {
                    if (!takePlan(words[i])) return error_;
                }
                break;
            }
            // A lone "-" and an empty word are not options. Both go to takePlan(), which refuses
            // the empty one.
            const bool option = word.size() > 1 && word[0] == '-';
            if (!option) {
                if (!takePlan(word)) return error_;
                continue;
            }
            std::string name = word, value;
            const auto equals = word.find('=');
            // Only the first equals sign splits the word: "--set=rf.from=2400" gives the name
            // "--set" and the value "rf.from=2400". A word with a single dash is not split.
            const bool joined = word.starts_with("--") && equals != std::string::npos;
            if (joined) {
                name = word.substr(0, equals);
                value = word.substr(equals + 1);
            }
            // Comes before the value is fetched, so a mistyped option is named in the message
            // instead of swallowing the next word.
            if (!takesValue(name)) {
                return UsageError{"unknown option " + quotedForMessage(word)};
            }
            if (!joined) {
                if (i + 1 >= words.size()) return UsageError{name + " needs a value"};
                // The next word is taken whatever it looks like, so in "--at -5" the value is "-5"
                // and not another option.
                value = words[++i];
            }
            if (!take(name, value)) return error_;
        }
        if (a_.at && a_.answers) return UsageError{"give --at or --answers, not both"};
        if (!a_.planFile && a_.settings.empty()) {
            return UsageError{"no plan: name a plan file, or give the plan's keys with --set"};
        }
        return a_;
    }

private:
    static bool takesValue(const std::string& name) {
        return name == "--set" || name == "--at" || name == "--answers" || outputNamed(name);
    }

    // Returns false so that a caller can store the message and give up in one statement; parse()
    // then returns error_.
    bool fail(std::string message) {
        error_.message = std::move(message);
        return false;
    }

    bool takePlan(const std::string& word) {
        if (a_.planFile) {
            return fail("one plan at a time (" + quotedForMessage(*a_.planFile) + " and " +
                        quotedForMessage(word) + ")");
        }
        if (word.empty()) return fail("the plan file needs a name, not an empty word");
        a_.planFile = word;
        return true;
    }

    // Only --set may be repeated, and its order is kept. The last branch relies on takesValue()
    // having let through nothing but known names, so what arrives there is an output option.
    bool take(const std::string& name, const std::string& value) {
        if (name == "--set") {
            a_.settings.push_back(value);
            return true;
        }
        if (name == "--at" || name == "--answers") {
            auto& target = name == "--at" ? a_.at : a_.answers;
            if (target) return fail(name + " given twice");
            target = intermediateOf(value);
            if (!target) {
                return fail(name + " takes an IF in MHz, a decimal such as 70.5, not " +
                            quotedForMessage(value));
            }
            return true;
        }
        if (a_.outputFiles.count(name)) return fail(name + " given twice");
        if (value.empty()) return fail(name + " needs a file's name, not an empty word");
        a_.outputFiles[name] = value;
        return true;
    }

    Arguments a_;
    UsageError error_;
};

}  // namespace

std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string>& words) {
    return Parser().parse(words);
}

}  // namespace plan_command
