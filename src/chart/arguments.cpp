/*
 * Turns the command line's words into an Arguments value or a UsageError, in one pass from left to
 * right. The parse loop and the option handlers share one position: the loop takes a word, and the
 * handler it picks takes that option's values from the words behind it. A handler that fails
 * stores the message and returns false, and the loop then returns the stored error, so the first
 * fault found ends the parse. Rules that link several options are checked after the last word,
 * which lets options come in any order.
 */
#include "chart/arguments.h"

#include <charconv>
#include <cmath>

namespace chart {

const std::string_view usageText =
    "usage: spurchart FILE [--svg OUT [--wanted N,M] [--band LOW HIGH]]\n"
    "       spurchart --help\n"
    "Prints the spur families of the results FILE as a TAB-separated table; with --svg also\n"
    "writes the spur chart, LO across and RF up, to OUT.\n"
    "  --svg OUT          the SVG file to write (replaced if it exists)\n"
    "  --wanted N,M       the wanted product N*LO + M*IF, drawn in grey (default 1,1)\n"
    "  --band LOW HIGH    the RF band's edges in MHz, drawn as dashed lines\n"
    "  --                 what follows is FILE, even if it begins with '-'\n";

namespace {

// The whole text must be one finite number. from_chars stops at the first character it cannot use,
// so "1.5x" is refused by the comparison of `end`; it also takes no leading blank or plus sign. It
// does accept "inf" and "nan", hence the isfinite test.
std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    // Adding 0.0 turns -0.0 into 0.0, so "-0" does not carry a negative zero further; other values
    // are unchanged.
    return value + 0.0;
}

// Walks the words once; each option takes its values from the words after it.
class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& words) : words_(words) {}

    std::variant<Arguments, UsageError> parse() {
        bool fileOnly = false;
        while (at_ < words_.size()) {
            const std::string_view word = words_[at_++];
            // After "--" each word is a file name, even "--help". An empty word also lands here
            // and is refused by takeFile, while a single "-" counts as an unknown option.
            if (fileOnly || !word.starts_with('-')) {
                if (!takeFile(word)) return error_;
            } else if (word == "--") {
                fileOnly = true;
            } else if (word == "--help" || word == "-h") {
                // Help returns at once, ahead of the checks below, so it needs no results file and
                // later words are not looked at. A fault in an earlier word still wins.
                arguments_.help = true;
                return arguments_;
            } else if (word == "--svg") {
                if (!takeChartFile()) return error_;
            } else if (word == "--wanted") {
                if (!takeWanted()) return error_;
            } else if (word == "--band") {
                if (!takeBand()) return error_;
            } else {
                return UsageError{"unknown option " + std::string(word)};
            }
        }
        // An empty name can stand for "not given" because takeFile refuses empty names.
        if (arguments_.resultsFile.empty()) return UsageError{"no results file given"};
        if (!arguments_.chartFile && (wantedGiven_ || arguments_.band)) {
            return UsageError{"--wanted and --band shape the chart: give --svg OUT too"};
        }
        return arguments_;
    }

private:
    // Returns false so that a handler can store the message and give up in a single return
    // statement.
    bool fail(std::string message) {
        error_.message = std::move(message);
        return false;
    }

    // Takes the next word whatever it looks like, even with a leading '-'; without that, "--wanted
    // -1,2" could not be given.
    std::optional<std::string_view> value(std::string_view option, std::string_view what) {
        if (at_ >= words_.size()) {
            fail(std::string(option) + " needs " + std::string(what));
            return std::nullopt;
        }
        return words_[at_++];
    }

    bool takeFile(std::string_view word) {
        if (!arguments_.resultsFile.empty()) {
            return fail("one results file at a time (" + arguments_.resultsFile + " and " +
                        std::string(word) + ")");
        }
        if (word.empty()) return fail("the results file's name is empty");
        arguments_.resultsFile = word;
        return true;
    }

    bool takeChartFile() {
        if (arguments_.chartFile) return fail("--svg given twice");
        const auto out = value("--svg", "the name of the SVG file to write");
        if (!out) return false;
        if (out->empty()) return fail("the SVG file's name is empty");
        arguments_.chartFile = std::string(*out);
        return true;
    }

    bool takeWanted() {
        if (wantedGiven_) return fail("--wanted given twice");
        // A separate flag is needed because the wanted product has a default, so its value cannot
        // tell whether the option was given.
        wantedGiven_ = true;
        const auto pair = value("--wanted", "N,M, the harmonics of the wanted product");
        if (!pair) return false;
        const std::size_t comma = pair->find(',');
        // Without a comma, find gives npos and this takes the whole text; m is then empty and the
        // pair is refused. "1,2,3" splits into "1" and "2,3", and the second part fails as a
        // number.
        const auto n = numberOf(pair->substr(0, comma));
        const auto m =
            comma == std::string_view::npos ? std::nullopt : numberOf(pair->substr(comma + 1));
        if (!n || !m) {
            return fail("--wanted takes N,M, two numbers and a comma, such as 1,1 or 2,-1; not " +
                        std::string(*pair));
        }
        arguments_.wantedN = *n;
        arguments_.wantedM = *m;
        return true;
    }

    bool takeBand() {
        if (arguments_.band) return fail("--band given twice");
        // Both words are taken before either is read as a number, so a missing HIGH is reported
        // ahead of a malformed LOW.
        const auto lowText = value("--band", "LOW and HIGH, the band's edges in MHz");
        if (!lowText) return false;
        const auto highText = value("--band", "HIGH after LOW, the band's upper edge in MHz");
        if (!highText) return false;
        const auto low = numberOf(*lowText), high = numberOf(*highText);
        if (!low) return fail("--band: LOW must be a number in MHz, not " + std::string(*lowText));
        if (!high) {
            return fail("--band: HIGH must be a number in MHz, not " + std::string(*highText));
        }
        // Equal edges are refused as well, so a stored band has a width above zero.
        if (!(*low < *high)) return fail("--band: LOW must be below HIGH");
        arguments_.band = Band{*low, *high};
        return true;
    }

    // Held by reference: the vector must outlive the parser. What goes into the arguments is
    // copied into strings and numbers.
    const std::vector<std::string_view>& words_;
    std::size_t at_ = 0;
    Arguments arguments_;
    bool wantedGiven_ = false;
    UsageError error_;
};

}  // namespace

std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string_view>& words) {
    // Each call builds a new Parser, since its position and flags are good for one pass only.
    return Parser(words).parse();
}

}  // namespace chart
