#include "sweep_command/scan_values.h"

#include <algorithm>
#include <cmath>

#include "families/number_style.h"
#include "number_text/number_syntax.h"

namespace sweep_command {

namespace {

using core::Int128;
using core::Single;

// A typed number has at most 18 digits: its units stay below 10^18.
constexpr Int128 typedUnitsLimit = 1'000'000'000'000'000'000;
// Two such numbers aligned to the finer place of either stay below 10^36; beyond that no value
// of the scan could be typed, and Int128 (below 1.7 · 10^38) still holds every sum formed here.
constexpr Int128 alignedUnitsLimit = typedUnitsLimit * typedUnitsLimit;

constexpr std::string_view digitsRefusal =
    "--vary: a value or an edge needs more than the 18 digits of a typed number";

bool fitsTypedDigits(Int128 units) { return units > -typedUnitsLimit && units < typedUnitsLimit; }

ExactDecimal decimalOf(std::string_view typed) {
    const number_text::TypedDecimal decimal = number_text::takeDecimalItem(typed);
    const auto units = static_cast<Int128>(decimal.digits);
    return {decimal.negative ? -units : units, decimal.exponent};
}

// Without trailing zeros, as the fewest digits write it; zero as 0 · 10^0.
ExactDecimal stripped(ExactDecimal decimal) {
    if (decimal.units == 0) return {};
    while (decimal.units % 10 == 0) {
        decimal.units /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

// The place of the last digit that is not 0; none for zero.
std::optional<int> lastPlace(const ExactDecimal& decimal) {
    if (decimal.units == 0) return std::nullopt;
    return stripped(decimal).exponent;
}

Int128 floorTenth(Int128 units) { return units / 10 - (units % 10 < 0 ? 1 : 0); }

// In whole units of 10^exponent, rounded down; nothing once the magnitude reaches 10^36.
std::optional<Int128> unitsAt(ExactDecimal decimal, int exponent) {
    for (; decimal.exponent > exponent; --decimal.exponent) {
        if (decimal.units * 10 >= alignedUnitsLimit || decimal.units * 10 <= -alignedUnitsLimit) {
            return std::nullopt;
        }
        decimal.units *= 10;
    }
    for (; decimal.exponent < exponent; ++decimal.exponent)
        decimal.units = floorTenth(decimal.units);
    return decimal.units;
}

// The Single the decimal gives typed as an answer, written without trailing zeros; none when it
// is too large for one. Beyond the exponents a typed number may have, the value is far beyond
// the Single range or far below its smallest subnormal.
std::optional<Single> singleOf(const ExactDecimal& exact) {
    const ExactDecimal decimal = stripped(exact);
    if (decimal.units == 0) return Single{0};
    if (decimal.exponent > number_text::maxDecimalExponent) return std::nullopt;
    const bool negative = decimal.units < 0;
    if (decimal.exponent < -number_text::maxDecimalExponent) return negative ? -0.0f : 0.0f;
    const auto digits = static_cast<std::uint64_t>(negative ? -decimal.units : decimal.units);
    const Single single =
        core::roundToSingle(number_text::decimalValue({negative, digits, decimal.exponent}));
    if (!std::isfinite(single)) return std::nullopt;
    return single;
}

// "4e+38", "-25", "1.5e-7" as digits and a power of ten: "15e-8".
std::string decimalText(const ExactDecimal& exact) {
    const ExactDecimal decimal = stripped(exact);
    std::string digits;
    for (Int128 rest = decimal.units < 0 ? -decimal.units : decimal.units; rest > 0; rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    if (digits.empty()) digits.assign(1, '0');
    if (decimal.units < 0) digits.insert(0, 1, '-');
    if (decimal.exponent == 0) return digits;
    return digits + "e" + (decimal.exponent > 0 ? "+" : "") + std::to_string(decimal.exponent);
}

std::string valueText(const std::optional<Single>& single, const ExactDecimal& decimal) {
    return single ? families::shortestSingleText(*single) : decimalText(decimal);
}

}  // namespace

std::optional<ScanName> scanNameOf(std::string_view name) {
    const auto found = std::find_if(scanNames.begin(), scanNames.end(),
                                    [&](const ScanName& entry) { return entry.name == name; });
    if (found == scanNames.end()) return std::nullopt;
    return *found;
}

std::string scanNameList() {
    std::string list;
    for (std::size_t i = 0; i < scanNames.size(); ++i) {
        if (i > 0) list += i + 1 == scanNames.size() ? " or " : ", ";
        list += scanNames[i].name;
    }
    return list;
}

std::variant<ScanValues, std::string> ScanValues::plan(const ScanName& name, std::string_view from,
                                                       std::string_view to, std::string_view step,
                                                       const sweep::SearchParameters& fixed,
                                                       const AnswerTexts& answers) {
    const ExactDecimal first = decimalOf(from), last = decimalOf(to), stride = decimalOf(step);
    if (stride.units <= 0) return std::string("--vary: STEP must be above 0");
    ScanValues scan;
    scan.name_ = name;
    scan.fixed_ = fixed;
    const int stepPlace = *lastPlace(stride);
    scan.exponent_ = std::min(stepPlace, lastPlace(first).value_or(stepPlace));
    // Both are whole numbers of units there, and so exact.
    const std::optional<Int128> firstUnits = unitsAt(first, scan.exponent_);
    if (!firstUnits || !fitsTypedDigits(*firstUnits)) return std::string(digitsRefusal);
    scan.firstUnits_ = *firstUnits;
    // Beyond 10^36 units a STEP or TO leaves FROM the only value that can be typed, if any.
    scan.stepUnits_ = unitsAt(stride, scan.exponent_).value_or(alignedUnitsLimit);
    const Int128 lastUnits = unitsAt(last, scan.exponent_)
                                 .value_or(last.units < 0 ? -alignedUnitsLimit : alignedUnitsLimit);
    if (lastUnits < scan.firstUnits_) return std::string("--vary: TO is below FROM");
    const Int128 steps = (lastUnits - scan.firstUnits_) / scan.stepUnits_;
    if (!fitsTypedDigits(scan.firstUnits_ + steps * scan.stepUnits_)) {
        return std::string(digitsRefusal);
    }
    scan.count_ = static_cast<std::uint64_t>(steps) + 1;
    if (name.centre && !scan.planEdges(answers[name.first], answers[name.first + 1])) {
        return std::string(digitsRefusal);
    }
    return scan;
}

// The width is that of the typed edges; half of it may need one place more than they do.
bool ScanValues::planEdges(std::string_view lowText, std::string_view highText) {
    const ExactDecimal low = decimalOf(lowText), high = decimalOf(highText);
    edgeExponent_ = std::min(
        {exponent_, lastPlace(low).value_or(exponent_), lastPlace(high).value_or(exponent_)});
    const std::optional<Int128> lowUnits = unitsAt(low, edgeExponent_);
    const std::optional<Int128> highUnits = unitsAt(high, edgeExponent_);
    if (!lowUnits || !highUnits) return false;
    Int128 width = *highUnits - *lowUnits;
    if (width % 2 != 0) {
        width *= 10;
        --edgeExponent_;
    }
    halfWidthUnits_ = width / 2;
    for (const std::uint64_t k : {std::uint64_t{0}, count_ - 1}) {
        const std::optional<Int128> centre = unitsAt(valueAt(k), edgeExponent_);
        if (!centre || !fitsTypedDigits(*centre - halfWidthUnits_) ||
            !fitsTypedDigits(*centre + halfWidthUnits_)) {
            return false;
        }
    }
    return true;
}

ExactDecimal ScanValues::valueAt(std::uint64_t k) const {
    return {firstUnits_ + static_cast<Int128>(k) * stepUnits_, exponent_};
}

ScanPoint ScanValues::point(std::uint64_t k) const {
    const ExactDecimal value = valueAt(k);
    const std::optional<Single> single = singleOf(value);
    ScanPoint point{valueText(single, value), fixed_};
    auto& parameters = std::get<sweep::SearchParameters>(point.search);
    if (!name_.centre) {
        if (!single)
            point.search = core::FatalError{core::ErrorNumber::overflow, siteOf(0)};
        else
            parameters.*answerFields[name_.first].field = *single;
        return point;
    }
    const Int128 centre = *unitsAt(value, edgeExponent_);  // planEdges saw it fit
    const Int128 edges[] = {centre - halfWidthUnits_, centre + halfWidthUnits_};
    for (std::size_t edge = 0; edge < 2; ++edge) {
        const std::optional<Single> stored = singleOf({edges[edge], edgeExponent_});
        if (!stored) {
            point.search = core::FatalError{core::ErrorNumber::overflow, siteOf(edge)};
            return point;
        }
        parameters.*answerFields[name_.first + edge].field = *stored;
    }
    return point;
}

core::Site ScanValues::siteOf(std::size_t edge) const {
    return answerFields[name_.first + edge].site;
}

}  // namespace sweep_command
