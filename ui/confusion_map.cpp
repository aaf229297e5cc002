// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/confusion_map.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numeric>

// Draws a square grid of answer counts and explains the cell under the pointer. SetCounts() stores
// the table and schedules a paint; painting and hover text both read that same table. Both also
// find their cells through CellRect(), which works from the current font and widget size, so what
// is drawn and what the pointer hits agree after a resize or font change.
CConfusionMap::CConfusionMap(const std::array<QString, kToneGroupCount>& toneNames, QWidget* parent)
    : QWidget(parent), m_toneNames(toneNames) {
    setMouseTracking(true);
    setMinimumSize(300, 260);
}

void CConfusionMap::SetCounts(const decltype(progress::Statistics::confusion)& counts) {
    m_counts = counts;
    update();
}

QSize CConfusionMap::sizeHint() const {
    return {460, 400};
}

int CConfusionMap::LabelWidth() const {
    int width = 0;
    for (const QString& name : m_toneNames) {
        // The widest name decides. Painting ends the names 4 short of this width, so half of the
        // extra 8 is the gap before the grid.
        width = std::max(width, fontMetrics().horizontalAdvance(name));
    }
    return width + 8;
}

int CConfusionMap::CellSize() const {
    // Two text lines are kept free above the grid, one for the heading and one for the column
    // names.
    const int top = fontMetrics().height() * 2;
    // The tighter direction sets the size, so cells stay square. With 12 groups, labels 60 wide
    // and a header of 32, a widget of 460 by 400 gives min(33, 30) = 30. The floor of 4 keeps
    // cells visible in a tiny widget, though the grid may then run past its edge.
    return std::max(4, std::min((width() - LabelWidth()) / kToneGroupCount,
                                (height() - top) / kToneGroupCount));
}

QRect CConfusionMap::CellRect(int target, int answer) const {
    const int size = CellSize();
    return {LabelWidth() + answer * size, fontMetrics().height() * 2 + target * size, size, size};
}

QString CConfusionMap::ToolTipAt(QPoint point) const {
    for (int target = 0; target < kToneGroupCount; ++target) {
        for (int answer = 0; answer < kToneGroupCount; ++answer) {
            if (CellRect(target, answer).contains(point)) {
                const auto& row = m_counts[static_cast<std::size_t>(target)];
                // The 64-bit zero also sets the type in which the row is summed.
                const std::int64_t total = std::accumulate(row.begin(), row.end(), std::int64_t{0});
                return tr("%1 answered as %2: %3 of %4 first answers")
                    .arg(m_toneNames[static_cast<std::size_t>(target)],
                         m_toneNames[static_cast<std::size_t>(answer)])
                    .arg(row[static_cast<std::size_t>(answer)])
                    .arg(total);
            }
        }
    }
    return {};
}

bool CConfusionMap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer it to the parent widget, while the true below ends
            // its handling here.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CConfusionMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int size = CellSize();
    const int line = fontMetrics().height();
    painter.drawText(QRect(LabelWidth(), 0, size * kToneGroupCount, line), Qt::AlignCenter,
                     tr("Answered tone"));
    for (int group = 0; group < kToneGroupCount; ++group) {
        const QString& name = m_toneNames[static_cast<std::size_t>(group)];
        const QRect column = CellRect(0, group);
        // Only the part before a slash fits over a narrow column: a name such as C#/Db is cut to
        // C#, while the row label keeps it whole.
        painter.drawText(
            QRect(column.left(), line, size, line), Qt::AlignCenter,
            name.left(name.indexOf(QLatin1Char('/')) < 0 ? name.size() : name.indexOf('/')));
        const QRect row = CellRect(group, 0);
        painter.drawText(QRect(0, row.top(), LabelWidth() - 4, size),
                         Qt::AlignRight | Qt::AlignVCenter, name);
    }
    for (int target = 0; target < kToneGroupCount; ++target) {
        const auto& row = m_counts[static_cast<std::size_t>(target)];
        const std::int64_t total = std::accumulate(row.begin(), row.end(), std::int64_t{0});
        for (int answer = 0; answer < kToneGroupCount; ++answer) {
            // A row without answers has a total of 0; its share is set to 0 rather than divided,
            // and its cells get the pale background.
            const double share =
                total ? static_cast<double>(row[static_cast<std::size_t>(answer)]) / total : 0;
            // Right answers in green, confusions in red, both deeper the larger their share; the
            // square root lets a confusion of a few percent show beside a diagonal of ninety.
            const QColor full = target == answer ? QColor(30, 140, 60) : QColor(200, 40, 40);
            const double depth = std::sqrt(share);
            const auto mix = [depth](int from, int to) {
                // Blends from near-white 250 to the full colour. A confusion with a share of 0.25
                // has depth 0.5, which gives red 225 and green and blue 145.
                return static_cast<int>(from + (to - from) * depth);
            };
            const QColor color(mix(250, full.red()), mix(250, full.green()), mix(250, full.blue()));
            const QRect cell = CellRect(target, answer);
            painter.fillRect(cell, color);
            painter.setPen(QColor(210, 210, 210));
            // A one-pixel pen draws the right and bottom lines just outside the rectangle's size,
            // so it is shrunk by one to keep the border within its own cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
        }
    }
}
