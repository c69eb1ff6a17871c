#include "drawing/labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "families/key_bits.h"

namespace drawing {

double textWidth(std::string_view text, double fontSize) {
    double ems = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if ((c & 0xc0) == 0x80) continue;
        if (text.substr(at).starts_with("\u00b7")) {
            ems += 0.32;  // the middle dot
        } else if (text.substr(at).starts_with("\u2212")) {
            ems += 0.84;  // the minus sign
        } else if (c >= '0' && c <= '9') {
            ems += 0.64;
        } else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == 'i' || c == 'l') {
            ems += 0.32;
        } else if (c == 'I' || c == '(' || c == ')' || c == 'f' || c == 't' || c == 'r') {
            ems += 0.4;
        } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == 'O' || c == '+') {
            ems += 0.98;
        } else {
            ems += 0.7;
        }
    }
    return ems * fontSize + 2;
}

namespace {

constexpr int candidateColumns = 40;
constexpr int heightsInside = 8;  // places to try inside a tall span
constexpr double gap = 2;         // between a label and its region, and kept clear around labels

double overlap(const Box& a, const Box& b) {
    const double width = std::min(a.right(), b.right() + gap) - std::max(a.left, b.left - gap);
    const double height = std::min(a.bottom(), b.bottom() + gap) - std::max(a.top, b.top - gap);
    return width > 0 && height > 0 ? width * height : 0;
}

Box inside(Box box, const Rectangle& frame) {
    box.left = std::clamp(box.left, frame.left + 1.0, frame.left + frame.width - box.width - 1);
    box.top = std::clamp(box.top, frame.top + 1.0, frame.top + frame.height - box.height - 1);
    return box;
}

struct Candidate {
    Box box;
    double preference;  // added to the cost: lower is better
    TextAnchor anchor = TextAnchor::middle;
};

// One column of a region, in pixels: where the labels near it go.
struct Anchor {
    double x, top, bottom;
    double offCentre;  // 0 in the middle of the region's columns, 1 at its ends
};

// Inside a span tall enough: its middle first, then heights spread over it.
void addInside(const Anchor& a, double width, std::vector<Candidate>& candidates) {
    const double h = labelHeight, room = a.bottom - a.top - h - 2 * gap;
    if (room < 0) return;
    candidates.push_back({{a.x - width / 2, (a.top + a.bottom - h) / 2, width, h}, a.offCentre});
    for (int level = 0; level < heightsInside && room > h; ++level) {
        const double y = a.top + gap + room * level / (heightsInside - 1);
        candidates.push_back({{a.x - width / 2, y, width, h}, 0.2 + a.offCentre});
    }
}

// Above, below and to the sides, nearest first: a label a line further off still reads as its
// own. One that the frame pushes back over its own span is left out: it would hide it.
void addBeside(const Anchor& a, double width, const Rectangle& frame,
               std::vector<Candidate>& candidates) {
    const double h = labelHeight, middle = (a.top + a.bottom) / 2;
    for (int step = 0; step < 2; ++step) {
        const double away = gap + step * h, side = 2 * gap + step * 8;
        const double penalty = 0.5 + step + a.offCentre;
        for (const Candidate& candidate :
             {Candidate{{a.x - width / 2, a.top - away - h, width, h}, penalty},
              Candidate{{a.x - width / 2, a.bottom + away, width, h}, penalty},
              Candidate{{a.x + side, middle - h / 2, width, h}, penalty + 0.5, TextAnchor::start},
              Candidate{{a.x - side - width, middle - h / 2, width, h},
                        penalty + 0.5,
                        TextAnchor::end}}) {
            const Box box = inside(candidate.box, frame);
            const bool coversOwn = box.left <= a.x + 3 && box.right() >= a.x - 3 &&
                                   box.top <= a.bottom + 3 && box.bottom() >= a.top - 3;
            if (!coversOwn) candidates.push_back({box, candidate.preference, candidate.anchor});
        }
    }
}

// Places inside and beside the spans of columns spread over the region.
std::vector<Candidate> candidatesOf(const ColumnSpans& spans, const Plot& plot, double width) {
    const std::span<const ColumnSpans::Span> used = spans.spans();
    std::vector<Candidate> candidates;
    const std::size_t count = std::min<std::size_t>(used.size(), candidateColumns);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = count == 1 ? 0 : k * (used.size() - 1) / (count - 1);
        const ColumnSpans::Span& span = used[at];
        const double offCentre = std::abs(2.0 * at / std::max<std::size_t>(used.size() - 1, 1) - 1);
        const Anchor anchor{plot.xOf((span.lowX + span.highX) / 2), plot.yOf(span.highY),
                            plot.yOf(span.lowY), offCentre};
        const std::size_t first = candidates.size();
        addInside(anchor, width, candidates);
        for (std::size_t i = first; i < candidates.size(); ++i) {
            candidates[i].box = inside(candidates[i].box, plot.frame);
        }
        addBeside(anchor, width, plot.frame, candidates);
    }
    return candidates;
}

bool meets(const Box& a, const Box& b) {
    return a.left <= b.right() + gap && b.left <= a.right() + gap && a.top <= b.bottom() + gap &&
           b.top <= a.bottom() + gap;
}

// The obstacles by the cells of a coarse grid over the frame that each one meets (with the gap),
// so that a candidate is measured against those near it only: a chart of many small families
// has as many obstacles.
class ObstacleGrid {
public:
    ObstacleGrid(const Obstacles& obstacles, const Rectangle& frame)
        : obstacles_(obstacles),
          frame_(frame),
          columns_(cellOf(frame.width) + 1),
          rows_(cellOf(frame.height) + 1),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)),
          seen_(obstacles.size(), 0) {
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            forCellsOf(obstacles[i].box,
                       [&](std::vector<std::size_t>& cell) { cell.push_back(i); });
        }
    }

    // How many obstacles of other requests than `self` the box meets.
    std::size_t countMet(const Box& box, std::size_t self) {
        ++query_;
        std::size_t met = 0;
        forCellsOf(box, [&](const std::vector<std::size_t>& cell) {
            for (const std::size_t i : cell) {
                if (seen_[i] == query_) continue;
                seen_[i] = query_;
                const Obstacles::Counted& obstacle = obstacles_[i];
                if (obstacle.owner != self && meets(box, obstacle.box)) met += obstacle.count;
            }
        });
        return met;
    }

private:
    static constexpr double cellSize = 32;

    static int cellOf(double offset) {
        return static_cast<int>(std::floor(std::max(offset, 0.0) / cellSize));
    }

    template <class Visit>
    void forCellsOf(const Box& box, Visit visit) {
        const auto clampedCell = [](double offset, int count) {
            return std::min(cellOf(offset), count - 1);
        };
        const int left = clampedCell(box.left - gap - frame_.left, columns_);
        const int right = clampedCell(box.right() + gap - frame_.left, columns_);
        const int top = clampedCell(box.top - gap - frame_.top, rows_);
        const int bottom = clampedCell(box.bottom() + gap - frame_.top, rows_);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                visit(cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                             static_cast<std::size_t>(column)]);
            }
        }
    }

    const Obstacles& obstacles_;
    Rectangle frame_;
    int columns_, rows_;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::uint64_t> seen_;  // the query that last met each obstacle
    std::uint64_t query_ = 0;
};

// The labels placed so far, by their requests' order.
struct Placed {
    std::vector<std::optional<PlacedLabel>>& labels;
    std::vector<std::size_t> requests;
};

// Overlapping another label costs by the area; covering a small family, which could vanish under
// the label's halo, costs more than any overlap of labels.
double costOf(const Box& box, const Placed& placed, std::size_t self, ObstacleGrid& obstacles) {
    double cost = 0;
    for (const std::size_t i : placed.requests) {
        if (i != self) cost += 10 * overlap(box, placed.labels[i]->box);
    }
    return cost + 10000 * static_cast<double>(obstacles.countMet(box, self));
}

// The cheapest of the candidates against every other label placed so far.
PlacedLabel cheapest(const std::vector<Candidate>& candidates, const Placed& placed,
                     std::size_t self, ObstacleGrid& obstacles) {
    double best = std::numeric_limits<double>::infinity();
    PlacedLabel chosen;
    for (const Candidate& candidate : candidates) {
        const double cost = costOf(candidate.box, placed, self, obstacles) + candidate.preference;
        if (cost < best) {
            best = cost;
            chosen = {candidate.box, candidate.anchor};
        }
    }
    return chosen;
}

constexpr int refinements = 3;

}  // namespace

void Obstacles::add(const Box& box, std::size_t owner) {
    const auto keyOf = [&](int i) { return Key{kept_[i].box, kept_[i].owner}; };
    const auto [index, added] = index_.tryAdd({box, owner}, static_cast<int>(kept_.size()), keyOf);
    if (added) kept_.push_back({box, owner, 0});
    ++kept_[index].count;
}

// Boxes equal as doubles compare are one key, so -0 and +0 hash alike.
std::uint64_t Obstacles::KeyHash::operator()(const Key& key) const {
    std::uint64_t hash = key.owner;
    for (const double value : {key.box.left, key.box.top, key.box.width, key.box.height}) {
        hash = (hash ^ families::keyBitsOf(value)) * families::goldenMultiplier;
    }
    return hash;
}

std::vector<std::optional<PlacedLabel>> placeLabels(const std::vector<LabelRequest>& requests,
                                                    const Plot& plot, const Obstacles& obstacles) {
    std::vector<std::optional<PlacedLabel>> labels(requests.size());
    Placed placed{labels, {}};
    ObstacleGrid grid(obstacles, plot.frame);
    std::vector<std::vector<Candidate>> candidates(requests.size());
    // First each in turn, the most important first; then each label that still overlaps
    // another is moved where it fits better among all the others.
    for (std::size_t i = 0; i < requests.size() && placed.requests.size() < mostLabels; ++i) {
        if (!requests[i].spans || requests[i].spans->empty()) continue;
        candidates[i] = candidatesOf(*requests[i].spans, plot, requests[i].width);
        labels[i] = cheapest(candidates[i], placed, i, grid);
        placed.requests.push_back(i);
    }
    for (int round = 0; round < refinements; ++round) {
        for (const std::size_t i : placed.requests) {
            if (costOf(labels[i]->box, placed, i, grid) == 0) continue;
            labels[i] = cheapest(candidates[i], placed, i, grid);
        }
    }
    return labels;
}

}  // namespace drawing
