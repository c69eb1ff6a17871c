// The hits the interactive page names under the pointer, chart by chart: of each kept family the
// first hit in each cell of 3 by 3 pixels of the spur chart, and on the distance chart the first
// of its hits there (those at a tuning state of the wanted, and the wanted's own) in each of that
// chart's cells; each with its LO, IF, RF and distance to the wanted as the page shows them.
// Bounded by the families and the charts' cells, not by the file: a hit kept costs its text once
// (in one arena, for both charts) and a few words of flat records, a family a few words more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/picture_layout.h"
#include "families/analysis.h"
#include "families/chunked_store.h"
#include "families/number_style.h"
#include "page/family_lists.h"
#include "page/flat_key_set.h"
#include "page/text_arena.h"

namespace page {

class HoverPoints : public families::AnalysedHitSink {
public:
    HoverPoints(const families::FamilyAnalysis& analysis, const drawing::PictureLayout& frame,
                families::Digits digits);
    void take(const families::AnalysedHit& hit) override;

    // Append the family's points on a chart as JSON arrays of texts, ["LO","IF","RF","distance"],
    // joined by commas, in the order of the file; the distance is "" where the wanted is no hit,
    // and for the wanted's own hits.
    void appendSpurPoints(std::string& out, int family) const;
    void appendDistancePoints(std::string& out, int family) const;
    // How many texts it holds: one for each hit that is a point on either chart.
    std::size_t textCount() const { return texts_.size(); }

private:
    struct DistancePoint {
        double delta = 0;  // 0 for the wanted's own hits, on the line of distance 0
        std::uint32_t family = 0;
        std::uint32_t cellColumn = 0;
        std::uint32_t text = 0;
    };

    bool takeSpur(const families::AnalysedHit& hit);
    std::optional<DistancePoint> distancePointOf(const families::AnalysedHit& hit);
    std::uint64_t distanceKey(const DistancePoint& point) const;
    void widenRows(double delta);
    void dropUnusedTexts();
    std::string hitText(const families::AnalysedHit& hit) const;
    // The texts of a family's points on one chart, joined by commas; `textOf` gives a point's.
    template <class TextOf>
    void appendPoints(std::string& out, const FamilyLists& lists, int family,
                      const TextOf& textOf) const;

    const drawing::PictureLayout& frame_;
    families::Digits digits_;
    int wantedFamily_;
    TextArena texts_;
    // A family's cell on a chart is one key, the family's index in its high 32 bits: one set for
    // all the families, since a set of each family's own would cost far more than its few cells
    // where there are many families of few hits.
    FlatKeySet spurCells_;
    FamilyLists spurLists_;
    families::ChunkedStore<std::uint32_t, 4096>
        spurTexts_;  // of each spur point, in the order of spurLists_
    FlatKeySet distanceCells_;
    FamilyLists distanceLists_;
    families::ChunkedStore<DistancePoint, 4096> distancePoints_;
    // The distance chart's axis up is settled by the distances themselves, after the reading; so
    // its rows of cells are steps of 2^rowExponent_ MHz from 0, the finest in which the distances
    // met so far (and 0) span at most `distanceRows_` steps. A wider span coarsens them, keeping
    // of each family the first point in each coarser cell, as if that had been the grid from the
    // start (each coarser cell is made of whole finer ones).
    int distanceRows_;
    int rowExponent_;
    double lowestDelta_ = 0, highestDelta_ = 0;
};

}  // namespace page
