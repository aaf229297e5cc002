// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QChartView;

// Gives the view's chart a title broken into as many lines as the view's width needs, again at
// each resize: a chart cuts a title short with "..." rather than wrap it, and a narrow window
// (a small screen, a long translation) would lose its end. Once for each view.
void SetWrappedChartTitle(QChartView& view, const QString& title);
