/*
 * Turns the text of a rejection file into a plan's list of points, or into the first error met.
 * The text is cut into lines, each line into words by core::tableWords, and the two words of a
 * line are converted to exact numbers before their point joins the list. No partial list comes
 * back, because one bad line ends the reading.
 */
#include "plan_command/filter_file.h"

#include <vector>

#include "core/table_words.h"
#include "plan_command/text_escapes.h"

namespace plan_command {

namespace {

std::string quoted(std::string_view text) { return quotedForMessage(text); }

}  // namespace

std::variant<plan::Rejection, FilterError> parseFilter(std::string_view text) {
    plan::Rejection points;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line has no newline, so the remainder becomes empty there and ends the loop. A
        // final newline leaves nothing behind either, and adds no line to the count.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        const std::vector<core::TableWord> words = core::tableWords(line);
        if (words.empty()) continue;
        if (words.size() == 1) {
            return FilterError{lineNumber, core::endColumnOf(line),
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
        // A repeated frequency is refused too: 2400 after 2400 fails just as 2300 does. Comparing
        // with the last point is enough, since the list before it already increases.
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
