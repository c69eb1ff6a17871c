#include "plan/rejection.h"

#include <algorithm>

namespace plan {

namespace {

// Where the segment from a to b (a.rejection and b.rejection on either side of it) meets `level`.
Exact crossing(const RejectionPoint& a, const RejectionPoint& b, const Exact& level) {
    return a.frequency +
           (level - a.rejection) * (b.frequency - a.frequency) / (b.rejection - a.rejection);
}

}  // namespace

Exact rejectionAt(const Rejection& filter, const Exact& frequency) {
    if (frequency <= filter.front().frequency) return filter.front().rejection;
    if (frequency >= filter.back().frequency) return filter.back().rejection;
    const auto after = std::upper_bound(
        filter.begin(), filter.end(), frequency,
        [](const Exact& f, const RejectionPoint& point) { return f < point.frequency; });
    const RejectionPoint& b = *after;
    const RejectionPoint& a = *(after - 1);
    return a.rejection +
           (frequency - a.frequency) * (b.rejection - a.rejection) / (b.frequency - a.frequency);
}

Exact leastRejection(const Rejection& filter, const Exact& from, const Exact& to) {
    Exact least = std::min(rejectionAt(filter, from), rejectionAt(filter, to));
    for (const RejectionPoint& point : filter) {
        if (point.frequency > from && point.frequency < to)
            least = std::min(least, point.rejection);
    }
    return least;
}

// Walks the points from below: the set runs while the rejection is below the threshold, and
// starts or ends where a segment crosses it.
std::vector<OpenInterval> frequenciesRejectingLess(const Rejection& filter,
                                                   const Exact& threshold) {
    std::vector<OpenInterval> intervals;
    bool below = filter.front().rejection < threshold;
    if (below) intervals.push_back({});
    for (std::size_t i = 0; i + 1 < filter.size(); ++i) {
        const RejectionPoint& a = filter[i];
        const RejectionPoint& b = filter[i + 1];
        const bool bBelow = b.rejection < threshold;
        if (below && !bBelow) intervals.back().to = crossing(a, b, threshold);
        if (!below && bBelow) intervals.push_back({crossing(a, b, threshold), std::nullopt});
        below = bBelow;
    }
    return intervals;
}

}  // namespace plan
