// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/course/course_draw.h"

#include <numeric>

namespace course {

// Turns one uniform draw into a point on the total weight and returns the position whose stretch
// of the running sum holds it.
int WeightedPosition(const std::vector<double>& weights, const std::function<int(int)>& source) {
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    // The half step keeps the point above 0, so a leading weight of 0 is not drawn.
    const double point = (source(kDrawResolution) + 0.5) / kDrawResolution * total;
    double reached = 0.0;
    for (std::size_t position = 0; position < weights.size(); ++position) {
        reached += weights[position];
        if (point < reached) {
            return static_cast<int>(position);
        }
    }
    // Rounding can leave the point at the very end.
    return static_cast<int>(weights.size()) - 1;
}

} // namespace course
