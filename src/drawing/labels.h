// Where each family's name goes on a chart: inside or beside its region, within the frame, and
// clear of the names placed before it and of the dots and bars of small families, so that a
// reader can tell every region's family where colour alone cannot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing/column_spans.h"
#include "drawing/plot.h"
#include "families/chunked_store.h"
#include "families/key_index.h"

namespace drawing {

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    friend bool operator==(const Box&, const Box&) = default;
};

// Where a placed label's text is anchored in its box: a label to the side of its region starts
// (or ends) at the side nearest the region, so that a narrower text than estimated stays as near.
enum class TextAnchor : std::uint8_t { middle, start, end };

struct PlacedLabel {
    Box box;
    TextAnchor anchor = TextAnchor::middle;
};

// The owner of an obstacle whose family asks for no label.
inline constexpr std::size_t noOwner = static_cast<std::size_t>(-1);

// What labels should leave uncovered on a chart: boxes, each with the request whose own region it
// is (which may have its label beside it). A chart of many small families has as many of them,
// and where families crowd many alike: each box is kept once with how many it stands for, in
// chunks that are never copied as they grow.
class Obstacles {
public:
    struct Counted {
        Box box;
        std::size_t owner = noOwner;
        std::size_t count = 0;
    };

    void add(const Box& box, std::size_t owner = noOwner);
    std::size_t size() const { return kept_.size(); }
    const Counted& operator[](std::size_t i) const { return kept_[i]; }

private:
    struct Key {
        Box box;
        std::size_t owner = noOwner;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::uint64_t operator()(const Key& key) const;
    };

    families::ChunkedStore<Counted> kept_;
    families::KeyIndex<Key, KeyHash> index_;  // of kept_, by box and owner
};

struct LabelRequest {
    const ColumnSpans* spans = nullptr;  // the family's spans on the chart; null: no label
    double width = 0;                    // of the label's text, in pixels
};

inline constexpr double labelFontSize = 11;
inline constexpr double labelHeight = 13;
inline constexpr double labelBaseline = 10;  // under the top of the label's box

// A chart's frame holds no more legible labels than this (some 200 boxes of 13 by 100 pixels
// cover it whole); the legend names every family.
inline constexpr std::size_t mostLabels = 200;

// Places the labels in the order given, the most important first: each where it overlaps the
// fewest other labels and covers the fewest `obstacles` (the small families, which a label could
// hide), nearest the middle of its region. None for a request without spans, nor for those after
// the first mostLabels with spans.
std::vector<std::optional<PlacedLabel>> placeLabels(const std::vector<LabelRequest>& requests,
                                                    const Plot& plot, const Obstacles& obstacles);

// A generous width of a UTF-8 text at `fontSize` in the chart's sans-serif font: the advance
// widths of DejaVu Sans, the widest of the fonts it names.
double textWidth(std::string_view text, double fontSize);

}  // namespace drawing
