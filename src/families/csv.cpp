/*
 * Writes the header on construction and then one comma-separated line for each kept hit given to
 * take(), both asking the analysis whether a spur table is given, so that header and lines agree
 * on the level column.
 */
#include "families/csv.h"

namespace families {

CsvWriter::CsvWriter(std::ostream& out, const FamilyAnalysis& analysis, Digits digits)
    : out_(out), analysis_(analysis), digits_(digits) {
    out_ << (analysis.options().levels ? "N,M,order,LO,IF,RF,level,delta\n"
                                       : "N,M,order,LO,IF,RF,delta\n");
}

void CsvWriter::take(const AnalysedHit& analysed) {
    if (!analysed.kept) return;
    const Hit& hit = analysed.hit;
    const FamilyFacts& facts = analysis_.facts()[analysed.family];
    line_.clear();
    for (const Number* number : {&hit.loHarmonic, &hit.ifHarmonic}) {
        line_ += shownText(number->value, number->text, digits_);
        line_ += ',';
    }
    line_ += derivedText(facts.order, digits_);
    for (const Number* number : {&hit.loFrequency, &hit.ifFrequency, &hit.rfFrequency}) {
        line_ += ',';
        line_ += shownText(number->value, number->text, digits_);
    }
    line_ += ',';
    if (analysis_.options().levels) {
        // A family without a level still gets its comma, so the field is empty and the delta stays
        // under its own heading.
        if (facts.level) line_ += shortestDoubleText(*facts.level);
        line_ += ',';
    }
    if (analysed.delta) line_ += derivedText(*analysed.delta, digits_);
    line_ += '\n';
    out_ << line_;
}

}  // namespace families
