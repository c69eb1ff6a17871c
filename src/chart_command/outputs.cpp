/*
 * Adapts the drawing, page and family writers to the two function shapes a table row can hold.
 * Each row sets exactly one of its two function pointers, and the null one shows when the output
 * is written.
 */
#include "chart_command/outputs.h"

#include "drawing/svg_writer.h"
#include "families/csv.h"
#include "families/family_json.h"
#include "page/html_page.h"

namespace chart_command {

namespace {

std::unique_ptr<families::AnalysedHitSink> csvSink(std::ostream& out,
                                                   const families::FamilyAnalysis& analysis,
                                                   families::Digits digits) {
    return std::make_unique<families::CsvWriter>(out, analysis, digits);
}

void svg(std::ostream& out, const Finished& finished) { drawing::writeSvg(out, *finished.drawing); }

// Dereferences both pointers, so the drawing and the hover points must exist by now.
void html(std::ostream& out, const Finished& finished) {
    page::writePage(out, *finished.drawing, finished.analysis, *finished.points, finished.digits);
}

void json(std::ostream& out, const Finished& finished) {
    families::writeFamilyJson(out, finished.fileName, finished.analysis, finished.digits);
}

}  // namespace

// OutputFiles is indexed by these rows, so their order matters.
const std::array<Writer, 4> writers = {{
    {"--svg", "chart", Needs::drawing, nullptr, svg},
    {"--html", "page", Needs::page, nullptr, html},
    {"--csv", "CSV", Needs::families, csvSink, nullptr},
    {"--json", "JSON", Needs::families, nullptr, json},
}};

}  // namespace chart_command
