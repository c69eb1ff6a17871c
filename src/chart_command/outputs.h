// spurchart's outputs, one row each: the option that names its file, what messages call it, and
// its writer, which writes it during the second reading (the CSV, every hit as it comes) or once
// both readings are done (the charts, the page, the JSON). The arguments, the usage text's check
// and the run read every output from here.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "drawing/drawing.h"
#include "families/analysis.h"
#include "families/number_style.h"
#include "page/hover_points.h"

namespace chart_command {

// What the outputs are written from once both readings are done; the drawing and the points
// only where an output needs them.
struct Finished {
    std::string_view fileName;  // the results file's, as given
    const families::FamilyAnalysis& analysis;
    const drawing::Drawing* drawing;
    const page::HoverPoints* points;
    families::Digits digits;
};

enum class Needs : std::uint8_t { families, drawing, page };

struct Writer {
    std::string_view option;  // "--svg"
    std::string_view name;    // "chart"
    Needs needs;
    // The sink that writes the output to `out` as the second reading's hits come; null for an
    // output written after the readings.
    std::unique_ptr<families::AnalysedHitSink> (*duringReading)(
        std::ostream& out, const families::FamilyAnalysis& analysis, families::Digits digits);
    // Writes the output to `out` once both readings are done; null for one written during them.
    void (*afterReadings)(std::ostream& out, const Finished& finished);
};

extern const std::array<Writer, 4> writers;

// The files the command line names for the outputs, by their row in `writers`.
using OutputFiles = std::array<std::optional<std::string>, std::tuple_size_v<decltype(writers)>>;

}  // namespace chart_command
