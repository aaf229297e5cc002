// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace pitchtest {

// The folder of the preset files: share/audelo/test_presets beside the running program's bin
// folder when it is installed (wherever its prefix was moved), the source tree's
// res/test_presets when it runs from its build tree, or the folder the build was configured to
// install to. The first that exists; the installed one when none does, for an error to name.
std::filesystem::path TestPresetFolder();

} // namespace pitchtest
