// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/sing_statistics.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QChart;
class QTableWidget;

// The progress window's figures of production: for each named tone group, how often it was sung
// and how often right, and how far from it in cents on average; and the same day by day.
class CSungFigures : public QWidget {
    Q_OBJECT
public:
    explicit CSungFigures(const std::array<QString, kToneGroupCount>& toneNames,
                          QWidget* parent = nullptr);

    // `today` is the local day the chart's axis runs to.
    void Show(const progress::SingStatistics& statistics, std::int64_t today);

    const QTableWidget& Table() const { return *m_table; }
    const QChart& Chart() const { return *m_chart; }

private:
    QTableWidget* m_table;
    QChart* m_chart;
};
