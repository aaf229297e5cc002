// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

namespace course {

// How finely a weighted draw divides the total weight: the uniform source is asked for a
// position among this many.
inline constexpr int kDrawResolution = 1 << 20;

// A position in `weights` (not empty, none negative, not all zero), each drawn with a chance in
// proportion to its weight, from one uniform draw of `source` over kDrawResolution positions.
int WeightedPosition(const std::vector<double>& weights, const std::function<int(int)>& source);

} // namespace course
