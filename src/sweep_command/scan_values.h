// The values of a scan: FROM + k·STEP for k = 0, 1, ... while at most TO, each computed exactly
// from the typed decimals in whole units of the finer decimal place of FROM and STEP (never a
// running sum, so nothing drifts), and for the centre of the IF or LO range its two edges, the
// typed width kept; each value and edge rounded once to a Single as the same decimal typed as an
// answer is. Owns the names a scan varies. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/extended.h"
#include "core/fatal_error.h"
#include "sweep/sweep_records.h"
#include "sweep_command/answers.h"

namespace sweep_command {

// What a scan can vary: one answer, or the centre of a range given by two answers.
struct ScanName {
    std::string_view name;
    std::size_t first;  // the answer, or the range's lower edge, as sweep::searchAnswers counts
    bool centre;        // the upper edge is the answer after it
};

// The swept ranges whose centre a scan can move, both edges with it: by the centre's name and
// the key of the range's lower edge, in the order a scan's help names them.
struct ScanCentre {
    std::string_view name;
    std::string_view lowerEdge;
};
inline constexpr std::array<ScanCentre, 2> scanCentres = {{{"if", "IF_LOW"}, {"lo", "LO_LOW"}}};

// Every answer by its scan name, then the centres.
inline constexpr std::array<ScanName, answerCount + scanCentres.size()> scanNames = [] {
    std::array<ScanName, answerCount + scanCentres.size()> names{};
    for (std::size_t i = 0; i < answerCount; ++i) {
        names[i] = {sweep::searchAnswers[i].scanName, i, false};
    }
    for (std::size_t i = 0; i < scanCentres.size(); ++i) {
        names[answerCount + i] = {scanCentres[i].name,
                                  sweep::answerIndexOf(scanCentres[i].lowerEdge), true};
    }
    return names;
}();

// The entry of `name`, when a scan can vary it.
std::optional<ScanName> scanNameOf(std::string_view name);

// "rf-low, rf-high, ..., if or lo".
std::string scanNameList();

// A decimal, exactly: units · 10^exponent.
struct ExactDecimal {
    core::Int128 units = 0;
    int exponent = 0;
};

// One value of the scan: its text for the value column, and the search it gives, or the
// failure of a value or edge too large for a Single (ErrorNumber::overflow at its answer's site).
struct ScanPoint {
    std::string valueText;  // the shortest digits of its Single, or the decimal when it has none
    std::variant<sweep::SearchParameters, core::FatalError> search;
};

class ScanValues {
public:
    // The scan of `name` (from scanNames) from `from` to `to` by `step`, typed texts of the
    // number syntax, over `fixed`, the search of the other answers; `answers` are the typed
    // answers, whose edges give a centre's width. The sentence refusing it when STEP is not
    // above 0, TO is below FROM, or a value or an edge needs more than the 18 digits of a
    // typed number.
    static std::variant<ScanValues, std::string> plan(const ScanName& name, std::string_view from,
                                                      std::string_view to, std::string_view step,
                                                      const sweep::SearchParameters& fixed,
                                                      const AnswerTexts& answers);

    std::uint64_t count() const { return count_; }
    // The value k, 0 <= k < count().
    ScanPoint point(std::uint64_t k) const;

private:
    ScanValues() = default;
    // The width and the place of a centre's edges; false when an edge needs too many digits.
    bool planEdges(std::string_view lowText, std::string_view highText);
    ExactDecimal valueAt(std::uint64_t k) const;
    // Of the answer varied, or of a centre's lower (0) or upper (1) edge.
    core::Site siteOf(std::size_t edge) const;

    ScanName name_{};
    sweep::SearchParameters fixed_;
    core::Int128 firstUnits_ = 0;  // FROM, and STEP, in units of 10^exponent_
    core::Int128 stepUnits_ = 0;
    int exponent_ = 0;
    std::uint64_t count_ = 0;
    // For a centre: the edges are value ± halfWidth_, in units of 10^edgeExponent_.
    core::Int128 halfWidthUnits_ = 0;
    int edgeExponent_ = 0;
};

}  // namespace sweep_command
