#include "families/table.h"

namespace families {

namespace {

void addCell(std::string& line, const std::string& cell) {
    line += '\t';
    line += cell;
}

std::string familyLine(const Family& family, const FamilyFacts& facts, bool withLevel,
                       Digits digits) {
    std::string line = shownText(family.n, family.nText, digits);
    addCell(line, shownText(family.m, family.mText, digits));
    addCell(line, std::to_string(family.hits));
    for (const Extent* extent : {&family.lo, &family.intermediate, &family.rf}) {
        addCell(line, shownText(extent->lowValue, extent->lowText, digits));
        addCell(line, shownText(extent->highValue, extent->highText, digits));
    }
    addCell(line, derivedText(facts.order, digits));
    if (const auto& nearest = facts.nearest) {
        addCell(line, derivedText(nearest->distance, digits));
        addCell(line, shownText(nearest->lo, nearest->loText, digits));
        addCell(line, shownText(nearest->intermediate, nearest->ifText, digits));
    } else {
        line += "\t\t\t";
    }
    if (withLevel) addCell(line, facts.level ? shortestDoubleText(*facts.level) : "");
    line += '\n';
    return line;
}

}  // namespace

std::string familyTable(const FamilyAnalysis& analysis, Digits digits) {
    const bool withLevel = analysis.options().levels != nullptr;
    std::string table =
        "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\torder\tnearest\tat LO\tat IF";
    table += withLevel ? "\tlevel\n" : "\n";
    const std::vector<Family>& families = analysis.summary().families();
    for (std::size_t i = 0; i < families.size(); ++i) {
        const FamilyFacts& facts = analysis.facts()[i];
        if (facts.kept) table += familyLine(families[i], facts, withLevel, digits);
    }
    return table;
}

}  // namespace families
