// The spur table a person types from a data sheet: both orientations, the look-up by |N| and
// |M|, and every refusal with its line and column.
#include "families/levels.h"

#include <gtest/gtest.h>

namespace families {
namespace {

// Parses spur tables given as text and checks either the levels looked up or the position and
// message of the error. parseLevels returns a variant, a table or a LevelsError, and both tests
// take it apart. This helper serves the texts that must parse: it reports an unexpected error as a
// test failure and hands back the table otherwise.
LevelTable tableOf(std::string_view text) {
    auto parsed = parseLevels(text);
    if (const auto* error = std::get_if<LevelsError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ", column " << error->column << ": "
                      << error->message;
        // ADD_FAILURE does not end the function, so an empty table is returned and the lookups
        // that follow still have something to run on.
        return {};
    }
    return std::get<LevelTable>(parsed);
}

TEST(LevelTable, ReadsTheMatrixInEitherOrientationAndLooksUpByTheOrders) {
    // Rows |M| and columns |N|, with comments, blank lines, TABs, CR LF and a PDF's minus sign.
    const LevelTable rowsM = tableOf(
        "# mixer XY-1, LO +7 dBm\r\n"
        "\r\n"
        "M\\N\t0\t1\t2\t3   # |N| across\r\n"
        "0    -   -25   -30  -40\r\n"
        "1  -40     0   \u221235   -10.5\r\n"
        "3  -60   -65   -   +2\r\n");
    // The same table with rows |N|, columns |M|, in another row order.
    const LevelTable rowsN = tableOf(
        "N\\M 3 1 0\n"
        "3 2 -10.5 -40\n"
        "0 -60 -40 -\n"
        "2 - -35 -30\n"
        "1 -65 0 -25\n");
    const struct {
        double n, m;
        // An empty optional means no level, which differs from a level of 0 as at 1, 1. It is
        // expected for a '-' cell (0, 0), for an order without a row or column (4, 1), and for a
        // fractional order (0.5, 1).
        std::optional<double> level;
    } cases[] = {
        {1, 1, 0},   {1, -1, 0},   {-1, 1, 0},   {2, -1, -35}, {3, 1, -10.5}, {0, 1, -40},
        {1, 0, -25}, {0, 3, -60},  {3, 3, 2},    {0, 0, {}},   {2, 3, {}},    {4, 1, {}},
        {1, 2, {}},  {0.5, 1, {}}, {1, 1.5, {}}, {-3, -3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowsM.levelOf(c.n, c.m), c.level) << c.n << ", " << c.m;
        // The same expectations hold for the transposed text, so a mix-up of rows and columns in
        // either orientation shows: 2, 1 is -35 but 1, 2 has no level.
        EXPECT_EQ(rowsN.levelOf(c.n, c.m), c.level) << c.n << ", " << c.m << " (rows N)";
    }
}

TEST(LevelTable, RefusesWhatItCannotReadWithTheLineAndColumn) {
    const struct {
        const char* text;
        // Both count from 1, and columns count characters, not bytes. In the last case the U+2212
        // signs take three bytes in UTF-8 but one column each, so the bad cell stands at 7. A
        // missing cell is reported just past the line's end: "1 -10" gives 6.
        std::size_t line, column;
        const char* message;  // a part of it
    } cases[] = {
        {"", 1, 1, "expected the heading (M\\N or N\\M"},
        {"# only a comment\n\n", 3, 1, "found the end of the file"},
        {"N M 1 2\n", 1, 1, "expected the heading, M\\N"},
        {"M\\N\n", 1, 4, "expected the harmonic of each column after 'M\\N'"},
        {"M\\N 0 1 x\n", 1, 9,
         "expected the harmonic of a column (a whole number from 0), found 'x'"},
        {"M\\N 0 -1\n", 1, 7, "found '-1'"},
        {"M\\N 0 1.5\n", 1, 7, "found '1.5'"},
        {"M\\N 0 1 0\n", 1, 9, "harmonic 0 heads two columns"},
        {"M\\N 0 1\n0 -10 -20\nx -1 -2\n", 3, 1, "expected the harmonic of the row"},
        {"M\\N 0 1\n0 -10 -20\n0 -1 -2\n", 3, 1, "harmonic 0 heads two rows"},
        {"M\\N 0 1\n1  -10 -2O\n", 2, 8,
         "expected a level in dBc (such as -35) or '-' for none, found '-2O'"},
        {"M\\N 0 1\n1 -10 --\n", 2, 7, "found '--'"},
        {"M\\N 0 1\n1 -10 inf\n", 2, 7, "found 'inf'"},
        {"M\\N 0 1\n1 -10 1e999\n", 2, 7, "found '1e999'"},
        {"M\\N 0 1\n1 -10\n", 2, 6,
         "expected 2 cells, one for each column of the heading, found the line's end after 1"},
        {"M\\N 0 1\n1 -10 -20 -30  # three\n", 2, 11, "expected the line's end after 2 cells"},
        {"M\\N 0 1\n1 \u221210 \u2212x\n", 2, 7, "found '\u2212x'"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseLevels(c.text);
        // Stops the test here if a text parsed after all, since std::get below would throw on a
        // variant holding a table.
        ASSERT_TRUE(std::holds_alternative<LevelsError>(parsed)) << c.text;
        const LevelsError& error = std::get<LevelsError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text << ": " << error.message;
        // Searching for a part leaves the rest of the wording free to change without breaking the
        // case.
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.text << ": " << error.message;
    }
}

}  // namespace
}  // namespace families
