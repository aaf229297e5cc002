// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/register_statistics.h"

#include <QString>

#include <cstdint>

class QChart;
class QComboBox;
class QTableWidget;

// The progress window's figures of octaves and timbres: the choices that filter by them, the
// table of first-answer accuracy by octave and by timbre, and the transfer figure.

// "All octaves", then octaves 2 to 6; "All timbres", then the families the log holds.
void FillOctaveChoice(QComboBox& choice);
void FillTimbreChoice(QComboBox& choice, const std::vector<std::string>& timbres);
// The choice's octave or timbre, or none for "All".
std::optional<int> ChosenOctave(const QComboBox& choice);
std::optional<std::string> ChosenTimbre(const QComboBox& choice);

// A table of two columns below a heading row each for octaves and timbres.
QTableWidget* MakeRegisterTable();
void FillRegisterTable(QTableWidget& table, const progress::RegisterStatistics& statistics);

// "Test yourself" day by day: right at first (%) on the held-out octave and set beside the rest.
// `today` is the local day the axis runs to.
void FillTransferChart(QChart& chart, const progress::RegisterStatistics& statistics,
                       const progress::HeldOut& heldOut, std::int64_t today);
