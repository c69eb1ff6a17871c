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
    const std::vector<std::vector<std::string>> rows = familyCells(analysis, digits);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::string line = row == 0 ? "\n{" : ",\n{";
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (column > 0) line += ',';
            const std::string& cell = rows[row][column];
            line += jsonText(columns[column]) + ':' + (cell.empty() ? "null" : jsonNumber(cell));
        }
        out << line << '}';
    }
    out << "\n]}\n";
}

}  // namespace families
