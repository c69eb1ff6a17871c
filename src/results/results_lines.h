// The results file's lines as the program writes them: the two head lines and a hit's line,
// each piece (a separator, a heading, a number text) handed to a sink with the site of its
// request, then the line end. One writer for every sink: the results file, where each piece is
// its own write request, as much as a buffer of whole lines.
#pragma once

#include <string_view>

#include "core/fatal_error.h"
#include "core/request_sites.h"
#include "core/results_format.h"
#include "core/single.h"
#include "number_text/number_text.h"

namespace results {

// What the writer needs of a sink: a piece appended, and the line ended, each with its site.
template <class Sink>
concept LineSink = requires(Sink& sink, std::string_view text, core::Site site) {
    sink.writeText(text, site);
    sink.endLine(site);
};

// The number text of `value` as one piece; a value without one is ErrorNumber::overflow at
// `site`, before the sink is asked anything.
template <LineSink Sink>
void writeNumber(Sink& sink, core::Single value, core::Site site) {
    const auto text = number_text::formatNumber(value);
    if (!text) core::fail(core::ErrorNumber::overflow, site);
    sink.writeText(text->view(), site);
}

// Lines 1 and 2: each heading after `separator`, then the lone separator.
template <LineSink Sink>
void writeHeadLines(Sink& sink, std::string_view separator = core::fieldSeparator) {
    for (const core::ResultsColumn& column : core::resultsColumns) {
        sink.writeText(separator, column.sites.headingSeparator);
        sink.writeText(column.heading, column.sites.heading);
    }
    sink.endLine(core::Site::headingLineEnd);
    sink.writeText(separator, core::Site::blankLineSeparator);
    sink.endLine(core::Site::blankLineEnd);
}

// One hit's line: the number text of each of its fields after `separator`. `Hit` is a record
// with the sweep state's fields.
template <LineSink Sink, class Hit>
void writeHitLine(Sink& sink, const Hit& hit, std::string_view separator = core::fieldSeparator) {
    for (const core::ResultsColumn& column : core::resultsColumns) {
        sink.writeText(separator, column.sites.hitSeparator);
        writeNumber(sink, core::fieldOf(hit, column.field), column.sites.hitNumber);
    }
    sink.endLine(core::Site::hitLineEnd);
}

}  // namespace results
