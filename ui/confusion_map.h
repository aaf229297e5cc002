// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/statistics.h"
#include "core/tone_vocabulary.h"

#include <QString>
#include <QWidget>

#include <array>

// The confusion heat map: target tone group down, answered group across, each cell shaded by
// its share of the row's answers. Hovering a cell shows its count.
class CConfusionMap : public QWidget {
    Q_OBJECT
public:
    explicit CConfusionMap(const std::array<QString, kToneGroupCount>& toneNames,
                           QWidget* parent = nullptr);

    void SetCounts(const decltype(progress::Statistics::confusion)& counts);
    // The hover text of the cell under a point, empty outside the cells.
    QString ToolTipAt(QPoint point) const;
    QSize sizeHint() const override;
    QRect CellRect(int target, int answer) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int LabelWidth() const;
    int CellSize() const;

    std::array<QString, kToneGroupCount> m_toneNames;
    decltype(progress::Statistics::confusion) m_counts{};
};
