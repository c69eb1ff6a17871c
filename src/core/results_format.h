// The results file's lines, defined once for the program that writes them and the one that
// reads them: line 1 the column headings, line 2 a lone separator, then one line of five number
// texts a hit, every field after a separator and every line ended by CR LF. Its columns are one
// table, which the writer, the reader and the screen's listing all read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/request_sites.h"

namespace core {

inline constexpr std::string_view fieldSeparator = "\t";
inline constexpr std::string_view lineEnd = "\r\n";

// The fields of a hit, by the names of the sweep's state, which every hit record shares (the
// sweep's own, the chart reader's).
enum class HitField : std::uint8_t {
    ifHarmonic,
    loHarmonic,
    ifFrequency,
    loFrequency,
    rfFrequency
};

// The field `field` of `hit`, a record with the sweep state's field names.
template <class Hit>
constexpr auto& fieldOf(Hit& hit, HitField field) {
    switch (field) {
        case HitField::ifHarmonic: return hit.ifHarmonic;
        case HitField::loHarmonic: return hit.loHarmonic;
        case HitField::ifFrequency: return hit.ifFrequency;
        case HitField::loFrequency: return hit.loFrequency;
        case HitField::rfFrequency: break;
    }
    return hit.rfFrequency;
}

// The request sites of a column's pieces: its separator and its heading on the heading line, its
// separator and its number on a hit's line, and its number in the screen's listing of the hit.
struct ColumnSites {
    Site headingSeparator;
    Site heading;
    Site hitSeparator;
    Site hitNumber;
    Site screenNumber;
};

// One column of the results file: its heading, the field of a hit it shows, and its sites.
struct ResultsColumn {
    std::string_view heading;
    HitField field;
    ColumnSites sites;
};

// The columns in file order, which the screen's listing keeps too.
inline constexpr std::array<ResultsColumn, 5> resultsColumns = {{
    {"M(IF)",
     HitField::ifHarmonic,
     {Site::headingSeparator1, Site::headingMIf, Site::hitSeparator1, Site::hitIfHarmonic,
      Site::hitScreenIfHarmonic}},
    {"N(LO)",
     HitField::loHarmonic,
     {Site::headingSeparator2, Site::headingNLo, Site::hitSeparator2, Site::hitLoHarmonic,
      Site::hitScreenLoHarmonic}},
    {"IF",
     HitField::ifFrequency,
     {Site::headingSeparator3, Site::headingIf, Site::hitSeparator3, Site::hitIfFrequency,
      Site::hitScreenIfFrequency}},
    {"LO",
     HitField::loFrequency,
     {Site::headingSeparator4, Site::headingLo, Site::hitSeparator4, Site::hitLoFrequency,
      Site::hitScreenLoFrequency}},
    {"RF",
     HitField::rfFrequency,
     {Site::headingSeparator5, Site::headingRf, Site::hitSeparator5, Site::hitRfFrequency,
      Site::hitScreenRfFrequency}},
}};

// Line 1 without its line end: each heading after a separator.
const std::string& headingLine();

// Line 2 without its line end.
inline constexpr std::string_view loneSeparatorLine = fieldSeparator;

}  // namespace core
