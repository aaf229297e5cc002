// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"

#include <memory>
#include <string>
#include <vector>

// Plays the files one after the other on `device`, saying on standard error what went wrong;
// returns the tool's exit status.
int PlayFiles(const std::vector<std::string>& files, std::shared_ptr<CSoundOutput> device);
