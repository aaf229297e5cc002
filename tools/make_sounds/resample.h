// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace resample {

// The samples played `ratio` times as fast, as many as given: output sample n is the band-limited
// (windowed-sinc) interpolation of the input at n * ratio, zero past the input's end. Raises every
// frequency by `ratio`, which must lie within 0.9 .. 1.1. Used for the fine tuning that the
// synthesiser cannot do: it sets a voice's pitch in whole cents.
std::vector<double> Stretch(const std::vector<double>& samples, double ratio);

} // namespace resample
