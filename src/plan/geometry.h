// The plane of IF and channel centre: linear functions on it, the sets where a few of them are all
// above 0 within a band's box, their shadow on the IF axis (by eliminating the centre), their
// cut at one IF, and their closure as a convex polygon. All exact.
#pragma once

#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"

namespace plan {

// centre·c + intermediate·IF + constant, c the channel centre.
struct Linear {
    Exact centre, intermediate, constant;

    Exact at(const Exact& intermediateValue, const Exact& centreValue) const {
        return centre * centreValue + intermediate * intermediateValue + constant;
    }
};

Linear operator+(const Linear& a, const Linear& b);
Linear operator-(const Linear& a);
Linear operator-(const Linear& a, const Linear& b);
Linear constantOf(const Exact& value);
inline const Linear theCentre{1, 0, 0};

struct Point {
    Exact intermediate, centre;
};

// An interval of one variable, each end in it or not.
struct Span {
    Exact from, to;
    bool fromIncluded = true, toIncluded = true;
    bool empty = false;

    bool isEmpty() const {
        return empty || from > to || (from == to && !(fromIncluded && toIncluded));
    }
};

// Where every constraint is above 0: a convex set, open but for the box's own closed edges.
using Constraints = std::vector<Linear>;

// The IFs of the box at which some centre of the box meets every constraint.
Span intermediateSpan(const Constraints& constraints, const Box& box);

// The centres of the box that meet every constraint at one IF.
Span centreSpanAt(const Constraints& constraints, const Box& box, const Exact& intermediate);

// The closure of the set within the box, its corners counter-clockwise (IF across, centre up);
// fewer than three where the set is a segment or a point.
std::vector<Point> polygonOf(const Constraints& constraints, const Box& box);

}  // namespace plan
