// The spur chart of a results file: where everything stands on the drawing (axes, colours,
// legend), the points of each family thinned to one per pixel cell, and the SVG text of it all.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "chart/families.h"
#include "chart/ticks.h"

namespace chart {

struct Band {
    double low = 0;
    double high = 0;
};

struct ChartOptions {
    double wantedN = 1;
    double wantedM = 1;
    std::optional<Band> band;
    std::string title;  // shown above the chart, usually the results file's name
};

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One pixel of the drawing: column and row from the top left, from 0.
struct PixelCell {
    int column = 0;
    int row = 0;
};

struct LegendEntry {
    int family = -1;  // index in the summary; -1 for a wanted product the file has no hit of
    std::string text;
    std::string colour;
    PixelCell marker;  // the centre of its marker
};

class ChartLayout {
public:
    ChartLayout(const FamilySummary& summary, const ChartOptions& options);

    bool hasHits() const { return !colours_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const Rectangle& plot() const { return plot_; }
    const Axis& loAxis() const { return loAxis_; }
    const Axis& rfAxis() const { return rfAxis_; }
    const std::vector<LegendEntry>& legend() const { return legend_; }
    const ChartOptions& options() const { return options_; }
    int wantedFamily() const { return wantedFamily_; }

    // "#rrggbb" of a family; the wanted product's is a neutral grey.
    const std::string& colourOf(int family) const { return colours_[family]; }
    double xOf(double lo) const;
    double yOf(double rf) const;
    // The pixel cell a hit's point falls in.
    PixelCell cellOf(double lo, double rf) const;

private:
    void placeLegend(const FamilySummary& summary);

    ChartOptions options_;
    int width_ = 0;
    int height_ = 0;
    Rectangle plot_;
    Axis loAxis_;
    Axis rfAxis_;
    int wantedFamily_ = -1;
    std::vector<std::string> colours_;
    std::vector<LegendEntry> legend_;
};

// The second reading of the file: keeps the first hit of each family in each pixel cell, as
// later ones there would be drawn on the very same spot.
class PointThinner : public HitSink {
public:
    PointThinner(const ChartLayout& layout, const FamilySummary& summary);
    void take(const Hit& hit) override;

    // The cells of a family's points, in the order the file first reaches them.
    const std::vector<PixelCell>& pointsOf(int family) const { return points_[family]; }

private:
    const ChartLayout& layout_;
    const FamilySummary& summary_;
    int lastFamily_ = -1;
    std::vector<std::unordered_set<std::uint64_t>> taken_;
    std::vector<std::vector<PixelCell>> points_;
};

// The whole chart as a standalone SVG document.
void writeChart(std::ostream& out, const ChartLayout& layout, const FamilySummary& summary,
                const PointThinner& points);

// The note the legend carries under its entries.
inline constexpr std::string_view thinningNote = "points that coincide on the chart are drawn once";

}  // namespace chart
