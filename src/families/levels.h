// A mixer's spur table, as data sheets give it: the level in dBc of each product by its harmonic
// orders |N| and |M|. Owns the small text matrix a person types from a data sheet, its reading
// with every refusal named by line and column, and the look-up of a family's level.
//
//   # comments run from '#' to the line's end; blank lines are skipped
//   M\N   0     1     2     3          the heading: rows are |M|, columns |N| (or N\M)
//   0     -   -25   -30   -40          a row: its harmonic, then one cell per column
//   1   -40     0   -35   -10          a cell: a level in dBc, or '-' where the sheet has none
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace families {

class LevelTable {
public:
    // The level of the product N·LO + M·IF: the cell of |N| and |M|, when both are whole numbers
    // and the table has a level there.
    std::optional<double> levelOf(double n, double m) const;

    // Sets the cell of |N| and |M|.
    void set(int n, int m, double level) { levels_[{n, m}] = level; }

private:
    std::map<std::pair<int, int>, double> levels_;
};

// A table that cannot be read: the line and column (from 1) of the first character that does
// not fit, and what was expected there.
struct LevelsError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};

std::variant<LevelTable, LevelsError> parseLevels(std::string_view text);

}  // namespace families
