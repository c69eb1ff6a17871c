/*
 * Turns a typed spur table into levels keyed by harmonic orders, and looks up a product's level by
 * the size of its orders. parseLevels hands the text to a fresh LevelsParser, which goes line by
 * line: the first line with words must be the heading, and each later one is a row read against
 * the columns the heading fixed. The first line that does not fit ends the reading, and its error
 * is returned in place of the table, so a partly read table never comes out.
 */
#include "families/levels.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include "core/table_words.h"

namespace families {

std::optional<double> LevelTable::levelOf(double n, double m) const {
    const double orderN = std::abs(n), orderM = std::abs(m);
    // Only whole orders up to 1e6 pass, which keeps the casts to int in range. NaN is refused
    // because it differs from its own floor, infinity by the limit; 1.5 has no level, and -2 is
    // looked up as 2.
    if (orderN != std::floor(orderN) || orderM != std::floor(orderM) || orderN > 1e6 ||
        orderM > 1e6) {
        return std::nullopt;
    }
    const auto found = levels_.find({static_cast<int>(orderN), static_cast<int>(orderM)});
    if (found == levels_.end()) return std::nullopt;
    return found->second;
}

namespace {

constexpr std::string_view minusSign = "\u2212";  // as a data sheet's PDF gives it
constexpr int largestHarmonic = 9999;

// The '-' is tested apart because from_chars would read "-0" as 0. The number must also reach the
// text's end, so "3x" is refused rather than read as 3.
std::optional<int> harmonicOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text[0] == '-' || error != std::errc{} ||
        end != text.data() + text.size() || value > largestHarmonic) {
        return std::nullopt;
    }
    return value;
}

// The sign is taken off by hand, since from_chars accepts neither '+' nor U+2212: "+5" gives 5,
// and "-35" is read as 35, then negated.
std::optional<double> levelValueOf(std::string_view text) {
    bool negative = false;
    if (text.starts_with(minusSign)) {
        negative = true;
        text.remove_prefix(minusSign.size());
    } else if (text.starts_with('-') || text.starts_with('+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Without this test from_chars would accept a second '-', as in "--5", and words such as "inf"
    // and "nan".
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// Reads the heading, then each row against it.
class LevelsParser {
public:
    std::variant<LevelTable, LevelsError> parse(std::string_view text) {
        std::size_t lineNumber = 0;
        bool headed = false;
        while (!text.empty()) {
            // With no line feed left, end is npos: the line is then all that remains, and the
            // emptied text ends the loop.
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            ++lineNumber;
            const std::vector<core::TableWord> words = core::tableWords(line);
            if (words.empty()) continue;
            const bool taken =
                headed ? takeRow(lineNumber, line, words) : takeHeading(lineNumber, line, words);
            if (!taken) return error_;
            headed = true;
        }
        if (!headed) {
            return LevelsError{lineNumber + 1, 1,
                               "expected the heading (M\\N or N\\M, then the harmonic of each "
                               "column), found the end of the file"};
        }
        return table_;
    }

private:
    // Returns false so that a caller can record the error and stop in one return statement.
    bool fail(std::size_t line, std::size_t column, std::string message) {
        error_ = {line, column, std::move(message)};
        return false;
    }

    bool takeHeading(std::size_t line, std::string_view text,
                     const std::vector<core::TableWord>& words) {
        const std::string_view corner = words[0].text;
        if (corner != "M\\N" && corner != "N\\M" && corner != "m\\n" && corner != "n\\m") {
            return fail(line, words[0].column,
                        "expected the heading, M\\N (rows |M|, columns |N|) or N\\M, then the "
                        "harmonic of each column; found " +
                            quoted(corner));
        }
        rowsAreM_ = corner[0] == 'M' || corner[0] == 'm';
        if (words.size() == 1) {
            return fail(line, core::endColumnOf(text),
                        "expected the harmonic of each column after " + quoted(corner) +
                            ", found the line's end");
        }
        std::set<int> seen;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto harmonic = harmonicOf(words[i].text);
            if (!harmonic) {
                return fail(line, words[i].column,
                            "expected the harmonic of a column (a whole number from 0), found " +
                                quoted(words[i].text));
            }
            // A repeated harmonic is refused because the later column's levels would overwrite the
            // earlier one's in the table.
            if (!seen.insert(*harmonic).second) {
                return fail(line, words[i].column,
                            "harmonic " + std::to_string(*harmonic) + " heads two columns");
            }
            columns_.push_back(*harmonic);
        }
        return true;
    }

    bool takeRow(std::size_t line, std::string_view text,
                 const std::vector<core::TableWord>& words) {
        const auto harmonic = harmonicOf(words[0].text);
        if (!harmonic) {
            return fail(line, words[0].column,
                        "expected the harmonic of the row (a whole number from 0), found " +
                            quoted(words[0].text));
        }
        if (!rows_.insert(*harmonic).second) {
            return fail(line, words[0].column,
                        "harmonic " + std::to_string(*harmonic) + " heads two rows");
        }
        const std::size_t cells = words.size() - 1;
        if (cells < columns_.size()) {
            return fail(line, core::endColumnOf(text),
                        "expected " + std::to_string(columns_.size()) +
                            " cells, one for each column of the heading, found the line's end "
                            "after " +
                            std::to_string(cells));
        }
        if (cells > columns_.size()) {
            // Word 0 is the row's harmonic, so with 4 columns the cells are words 1 to 4 and the
            // first extra one is word 5.
            const core::TableWord& extra = words[columns_.size() + 1];
            return fail(line, extra.column,
                        "expected the line's end after " + std::to_string(columns_.size()) +
                            " cells, one for each column of the heading, found " +
                            quoted(extra.text));
        }
        for (std::size_t i = 0; i < cells; ++i) {
            const core::TableWord& cell = words[i + 1];
            // Tested before levelValueOf, which refuses a lone sign. The cell stays unset, so
            // levelOf finds no level there rather than 0 dBc.
            if (cell.text == "-") continue;
            const auto level = levelValueOf(cell.text);
            if (!level) {
                return fail(line, cell.column,
                            "expected a level in dBc (such as -35) or '-' for none, found " +
                                quoted(cell.text));
            }
            // In row 1 and column 2, a heading M\N gives n = 2 and m = 1, and N\M gives n = 1 and
            // m = 2.
            const int n = rowsAreM_ ? columns_[i] : *harmonic;
            const int m = rowsAreM_ ? *harmonic : columns_[i];
            table_.set(n, m, *level);
        }
        return true;
    }

    bool rowsAreM_ = true;
    // In the heading's order, since cell i of a row belongs to columns_[i]. It and rows_ only
    // grow, so a parser serves one text.
    std::vector<int> columns_;
    std::set<int> rows_;
    LevelTable table_;
    LevelsError error_;
};

}  // namespace

std::variant<LevelTable, LevelsError> parseLevels(std::string_view text) {
    return LevelsParser().parse(text);
}

}  // namespace families
