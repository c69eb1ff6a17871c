#include "plan/geometry.h"

#include <algorithm>

namespace plan {

Linear operator+(const Linear& a, const Linear& b) {
    return {a.centre + b.centre, a.intermediate + b.intermediate, a.constant + b.constant};
}
Linear operator-(const Linear& a) { return {-a.centre, -a.intermediate, -a.constant}; }
Linear operator-(const Linear& a, const Linear& b) { return a + -b; }
Linear constantOf(const Exact& value) { return {0, 0, value}; }

namespace {

// A bound on the centre as a function of the IF: slope·IF + offset, reached or not.
struct CentreBound {
    Exact slope, offset;
    bool strict;
};

struct CentreBounds {
    std::vector<CentreBound> lower, upper;
    std::vector<Linear> onIntermediate;  // constraints that do not involve the centre
};

// Each constraint a·IF + b·c + k > 0 as a bound on c (b ≠ 0) or on the IF alone, beside the box's
// own closed bounds on c.
CentreBounds boundsOf(const Constraints& constraints, const Box& box) {
    CentreBounds bounds;
    bounds.lower.push_back({0, box.centreFrom, false});
    bounds.upper.push_back({0, box.centreTo, false});
    for (const Linear& g : constraints) {
        if (g.centre == 0) {
            bounds.onIntermediate.push_back(g);
            continue;
        }
        const CentreBound bound{-g.intermediate / g.centre, -g.constant / g.centre, true};
        (g.centre > 0 ? bounds.lower : bounds.upper).push_back(bound);
    }
    return bounds;
}

// Narrows `span` to the IFs where slope·IF + offset < 0 (≤ 0 unless strict).
void keepBelowZero(Span& span, const Exact& slope, const Exact& offset, bool strict) {
    if (slope == 0) {
        if (offset > 0 || (offset == 0 && strict)) span.empty = true;
        return;
    }
    const Exact root = -offset / slope;
    if (slope > 0) {
        if (root < span.to || (root == span.to && strict)) {
            span.to = root;
            span.toIncluded = !strict;
        }
    } else if (root > span.from || (root == span.from && strict)) {
        span.from = root;
        span.fromIncluded = !strict;
    }
}

}  // namespace

// Fourier–Motzkin: a centre exists at an IF exactly when every lower bound there is below every
// upper bound (at or below, where both are reached), each pair a condition on the IF alone.
Span intermediateSpan(const Constraints& constraints, const Box& box) {
    Span span{box.intermediateFrom, box.intermediateTo};
    const CentreBounds bounds = boundsOf(constraints, box);
    for (const Linear& g : bounds.onIntermediate) {
        keepBelowZero(span, -g.intermediate, -g.constant, true);
    }
    for (const CentreBound& low : bounds.lower) {
        for (const CentreBound& high : bounds.upper) {
            keepBelowZero(span, low.slope - high.slope, low.offset - high.offset,
                          low.strict || high.strict);
        }
    }
    return span;
}

Span centreSpanAt(const Constraints& constraints, const Box& box, const Exact& intermediate) {
    Span span{box.centreFrom, box.centreTo};
    if (intermediate < box.intermediateFrom || intermediate > box.intermediateTo) {
        span.empty = true;
        return span;
    }
    for (const Linear& g : constraints) {
        // g.centre·c > −(g.intermediate·IF + g.constant)
        keepBelowZero(span, -g.centre, -(g.intermediate * intermediate + g.constant), true);
    }
    return span;
}

namespace {

// Sutherland–Hodgman: the part of a convex polygon where g ≥ 0.
std::vector<Point> clipped(const std::vector<Point>& polygon, const Linear& g) {
    std::vector<Point> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        const Exact gp = g.at(p.intermediate, p.centre), gq = g.at(q.intermediate, q.centre);
        if (gp >= 0) kept.push_back(p);
        if ((gp > 0 && gq < 0) || (gp < 0 && gq > 0)) {
            const Exact t = gp / (gp - gq);
            kept.push_back({p.intermediate + t * (q.intermediate - p.intermediate),
                            p.centre + t * (q.centre - p.centre)});
        }
    }
    return kept;
}

bool samePoint(const Point& a, const Point& b) {
    return a.intermediate == b.intermediate && a.centre == b.centre;
}

}  // namespace

std::vector<Point> polygonOf(const Constraints& constraints, const Box& box) {
    std::vector<Point> polygon = {{box.intermediateFrom, box.centreFrom},
                                  {box.intermediateTo, box.centreFrom},
                                  {box.intermediateTo, box.centreTo},
                                  {box.intermediateFrom, box.centreTo}};
    for (const Linear& g : constraints) polygon = clipped(polygon, g);
    std::vector<Point> distinct;
    for (const Point& p : polygon) {
        if (distinct.empty() || !samePoint(distinct.back(), p)) distinct.push_back(p);
    }
    while (distinct.size() > 1 && samePoint(distinct.front(), distinct.back())) distinct.pop_back();
    return distinct;
}

}  // namespace plan
