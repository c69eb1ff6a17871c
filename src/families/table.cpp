/*
 * Turns an analysis into the family table: a header line, then one line of cells for each kept
 * family. Rows are built one at a time and handed to a callback, which writes them straight to the
 * stream, so the table is held whole only when it is asked for as one string. The header and the
 * rows both take the presence of the level column from the same option, which keeps them equally
 * wide.
 */
#include "families/table.h"

#include <sstream>

namespace families {

namespace {

// The order here must match the order in which familyRow() adds its cells. The level stays last,
// because familyColumns() leaves it out by taking one name fewer.
constexpr std::string_view columns[] = {"N",       "M",     "hits",    "LO from", "LO to",
                                        "IF from", "IF to", "RF from", "RF to",   "order",
                                        "nearest", "at LO", "at IF",   "level"};
constexpr std::size_t levelColumns = std::size(columns);

std::vector<std::string> familyRow(const Family& family, const FamilyFacts& facts, bool withLevel,
                                   Digits digits) {
    std::vector<std::string> row = {shownText(family.n, family.nText.text(), digits),
                                    shownText(family.m, family.mText.text(), digits),
                                    std::to_string(family.hits)};
    for (const Extent* extent : {&family.lo, &family.intermediate, &family.rf}) {
        row.push_back(shownText(extent->lowValue, extent->lowText.text(), digits));
        row.push_back(shownText(extent->highValue, extent->highText.text(), digits));
    }
    row.push_back(derivedText(facts.order, digits));
    if (const auto& nearest = facts.nearest) {
        row.push_back(derivedText(nearest->distance, digits));
        row.push_back(shownText(nearest->lo, nearest->loText.text(), digits));
        row.push_back(shownText(nearest->intermediate, nearest->intermediateText.text(), digits));
    } else {
        // Three empty cells stand in for distance, LO and IF, so the row still goes from 10 cells
        // to 13 and a level lands under its own heading.
        row.resize(row.size() + 3);
    }
    // A family without a level still gets an empty cell, keeping the row at 14.
    if (withLevel) row.push_back(facts.level ? shortestDoubleText(*facts.level) : "");
    return row;
}

void writeLine(std::ostream& out, const auto& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out << '\t';
        out << cells[i];
    }
    out << '\n';
}

}  // namespace

std::vector<std::string_view> familyColumns(const FamilyAnalysis& analysis) {
    const std::size_t count = analysis.options().levels ? levelColumns : levelColumns - 1;
    return {std::begin(columns), std::begin(columns) + count};
}

void forEachFamilyRow(const FamilyAnalysis& analysis, Digits digits,
                      const std::function<void(const std::vector<std::string>&)>& take) {
    const bool withLevel = analysis.options().levels != nullptr;
    const FamilyList& families = analysis.summary().families();
    for (std::size_t i = 0; i < families.size(); ++i) {
        // Facts and families are parallel lists: index i means the same family in both.
        const FamilyFacts& facts = analysis.facts()[i];
        if (facts.kept) take(familyRow(families[i], facts, withLevel, digits));
    }
}

void writeFamilyTable(std::ostream& out, const FamilyAnalysis& analysis, Digits digits) {
    writeLine(out, familyColumns(analysis));
    forEachFamilyRow(analysis, digits,
                     [&](const std::vector<std::string>& row) { writeLine(out, row); });
}

std::string familyTable(const FamilyAnalysis& analysis, Digits digits) {
    std::ostringstream table;
    writeFamilyTable(table, analysis, digits);
    return std::move(table).str();
}

}  // namespace families
