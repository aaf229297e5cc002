// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

namespace sound_set {

// Rewriting a set in place must not leave an octave of an earlier make behind, which the trainer
// would still play. Removes, for each octave from timbres::kLowestOctave to kHighestOctave other
// than the catalogue's and not in `written`, the 72 catalogue files of that octave (as WAV and
// as FLAC) from its "octaveN" subfolder of `folder`, and the subfolder once it is empty. Anything
// else in it is the user's and stays, and so does the subfolder holding it; a subfolder that is
// a link to elsewhere is left alone. Throws std::filesystem::filesystem_error when a file of the
// set cannot be removed.
void RemoveOctavesNotWritten(const std::filesystem::path& folder, const std::vector<int>& written);

} // namespace sound_set
