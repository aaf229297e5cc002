// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// audelo --list-test-presets and --test-plan PRESET [--seed N], with no display: the presets of
// "Test yourself" (id and title, one a line), and the plan a seed draws for one of them as CSV.

// The ids of the presets found, "short, naming-108 and naming-40", for --help; or why none were.
QString TestPresetNames();

// Prints each preset's id and title; 0, or 1 naming every preset file that could not be read.
int ListTestPresets();

// Prints the plan as CSV, the header "order,kind,tone,sub_step,octave,set,level_db" first;
// 0, 2 for a preset that does not exist (a usage error naming it), 1 when the presets cannot
// be read.
int PrintTestPlan(const QString& presetId, std::uint64_t seed);
