#include "plan_command/filter_file.h"

#include <vector>

#include "plan_command/text_escapes.h"

namespace plan_command {

namespace {

struct Word {
    std::string_view text;
    std::size_t column;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line before any '#', with their columns in characters (UTF-8 counted whole).
std::vector<Word> wordsOf(std::string_view line, std::size_t& endColumn) {
    std::vector<Word> words;
    std::size_t column = 1, at = 0;
    const auto advance = [&] {
        if ((static_cast<unsigned char>(line[at]) & 0xc0) != 0x80) ++column;
        ++at;
    };
    while (at < line.size() && line[at] != '#') {
        if (isBlank(line[at])) {
            advance();
            continue;
        }
        const std::size_t start = at, startColumn = column;
        while (at < line.size() && !isBlank(line[at]) && line[at] != '#') advance();
        words.push_back({line.substr(start, at - start), startColumn});
    }
    endColumn = column;
    return words;
}

std::string quoted(std::string_view text) { return quotedForMessage(text); }

}  // namespace

std::variant<plan::Rejection, FilterError> parseFilter(std::string_view text) {
    plan::Rejection points;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        std::size_t endColumn = 1;
        const std::vector<Word> words = wordsOf(line, endColumn);
        if (words.empty()) continue;
        if (words.size() == 1) {
            return FilterError{lineNumber, endColumn,
                               "expected the rejection in dB after the frequency, found the "
                               "line's end"};
        }
        if (words.size() > 2) {
            return FilterError{lineNumber, words[2].column,
                               "expected the line's end after the frequency and the rejection, "
                               "found " +
                                   quoted(words[2].text)};
        }
        plan::RejectionPoint point;
        for (int i = 0; i < 2; ++i) {
            const auto value = plan::decimalOf(words[i].text);
            if (const auto* problem = std::get_if<std::string>(&value)) {
                return FilterError{lineNumber, words[i].column,
                                   std::string(i == 0 ? "expected the frequency in MHz, "
                                                      : "expected the rejection in dB, ") +
                                       *problem + ", found " + quoted(words[i].text)};
            }
            (i == 0 ? point.frequency : point.rejection) = std::get<plan::Exact>(value);
        }
        if (!points.empty() && point.frequency <= points.back().frequency) {
            return FilterError{
                lineNumber, words[0].column,
                "expected a frequency above the line before's " +
                    plan::decimalText(points.back().frequency, plan::Rounding::nearest) +
                    " MHz, found " + quoted(words[0].text)};
        }
        points.push_back(point);
    }
    if (points.empty()) {
        return FilterError{lineNumber + 1, 1,
                           "expected a line of a frequency in MHz and a rejection in dB, found "
                           "the end of the file"};
    }
    return points;
}

}  // namespace plan_command
