// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_input.h"
#include "tools/record/record_command_line.h"

#include <memory>

// Records one take from `input` into the command's file, saying on standard error what went
// wrong; returns the tool's exit status.
int Record(const RecordCommand& command, const std::shared_ptr<CSoundInput>& input);
