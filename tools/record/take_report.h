// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/record/record_command_line.h"

#include <chrono>
#include <string>

class CWaveWriter;

// Input that has stopped coming for this long (the sound server died, the device went away)
// ends the recording; a working input hands back a buffer every tenth of a second.
inline constexpr auto kInputPatience = std::chrono::seconds(3);

// Tells the user on standard error what went wrong with the file.
void Complain(const std::string& path, const std::string& cause);

// "1.25 s".
std::string SecondsOf(double seconds);

// Seconds of sound the writer holds.
double SecondsIn(const CWaveWriter& writer, const RecordCommand& command);

// Tells the user how a take ended once its writer has been closed or abandoned: a failed write,
// the format's 4 GiB limit, input that stopped coming, or no sound at all (the file left as it
// was). The exit status: 1 for any of these, else 0.
int ReportTakeEnd(const RecordCommand& command, const CWaveWriter& writer, bool inputStopped);
