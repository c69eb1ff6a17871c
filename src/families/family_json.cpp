/*
 * Streams the table's rows as JSON objects, pairing each cell with the column name at the same
 * position, so a row must have a cell for each name.
 */
#include "families/family_json.h"

#include <string>
#include <vector>

#include "families/json_text.h"
#include "families/table.h"

namespace families {

void writeFamilyJson(std::ostream& out, std::string_view fileName, const FamilyAnalysis& analysis,
                     Digits digits) {
    const std::vector<std::string_view> columns = familyColumns(analysis);
    out << "{\"file\":" << jsonText(fileName) << ",\"families\":[";
    bool first = true;
    forEachFamilyRow(analysis, digits, [&](const std::vector<std::string>& cells) {
        // The separator comes before each row but the first, so no comma follows the last one,
        // which JSON forbids.
        std::string line = first ? "\n{" : ",\n{";
        first = false;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (column > 0) line += ',';
            const std::string& cell = cells[column];
            line += jsonText(columns[column]) + ':' + (cell.empty() ? "null" : jsonNumber(cell));
        }
        out << line << '}';
    });
    out << "\n]}\n";
}

}  // namespace families
