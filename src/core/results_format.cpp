/*
 * Builds the heading line from the column table on the first call; later calls return the same
 * string.
 */
#include "core/results_format.h"

namespace core {

const std::string& headingLine() {
    static const std::string line = [] {
        std::string text;
        for (const ResultsColumn& column : resultsColumns) {
            text += fieldSeparator;
            text += column.heading;
        }
        return text;
    }();
    return line;
}

}  // namespace core
