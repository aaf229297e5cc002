// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sing_figures.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QLocale>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Shows sung answers as a table with a row per tone group, beside a chart of daily accuracy and
// mean distance in cents. The constructor creates the rows and cell items once; Show then rewrites
// the text of those items and rebuilds the chart's series and axes from nothing. Show therefore
// depends on the constructor having put an item in each cell. The two lines share the time axis
// but have separate value axes, percent on the left and cents on the right, because their units
// differ.
enum Column { ColumnTone, ColumnSung, ColumnRight, ColumnCents, ColumnCount };

// Gives milliseconds since the epoch, the unit a QDateTimeAxis plots, for local noon of a day
// counted from 1 January 1970.
qreal NoonOf(std::int64_t day) {
    return static_cast<qreal>(
        QDateTime(QDate(1970, 1, 1).addDays(day), QTime(12, 0)).toMSecsSinceEpoch());
}

} // namespace

CSungFigures::CSungFigures(const std::array<QString, kToneGroupCount>& toneNames, QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget(kToneGroupCount, ColumnCount, this)),
      m_chart(new QChart) {
    m_table->setObjectName(QStringLiteral("sung"));
    m_table->setHorizontalHeaderLabels(
        {tr("Tone named"), tr("Sung"), tr("Sung right"), tr("Mean distance")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int group = 0; group < kToneGroupCount; ++group) {
        // The names are set here and not touched by Show, so they stay in the language they were
        // passed in.
        m_table->setItem(group, ColumnTone, new QTableWidgetItem(toneNames[std::size_t(group)]));
        for (int column = ColumnSung; column < ColumnCount; ++column) {
            // Show calls setText on these cells without a null check, so the empty items must
            // exist from the start.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(group, column, item);
        }
    }
    m_chart->setTitle(tr("Singing each day: sung right (%) and mean distance (cents)"));
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    // The chart was made without a parent; the view takes ownership of it.
    auto* view = new QChartView(m_chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // The stretch factor gives spare width to the chart rather than the table.
    layout->addWidget(view, 1);
}

void CSungFigures::Show(const progress::SingStatistics& statistics, std::int64_t today) {
    const QLocale locale;
    const QString none = QStringLiteral("\u2013");
    for (int row = 0; row < kToneGroupCount; ++row) {
        const progress::SungFigures& figures = statistics.groups[std::size_t(row)];
        m_table->item(row, ColumnSung)->setText(locale.toString(figures.answers));
        const auto accuracy = figures.Accuracy();
        // A missing figure shows as a dash, apart from a true 0 %. An accuracy of 0.833 reads "83
        // %".
        m_table->item(row, ColumnRight)
            ->setText(accuracy ? tr("%1 %").arg(locale.toString(*accuracy * 100, 'f', 0)) : none);
        m_table->item(row, ColumnCents)
            ->setText(figures.meanAbsoluteCents
                          ? tr("%1 cents").arg(locale.toString(*figures.meanAbsoluteCents, 'f', 1))
                          : none);
    }

    m_chart->removeAllSeries();
    // removeAllSeries deletes the series, but a removed axis passes to the caller and has to be
    // deleted here.
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    auto* right = new QLineSeries;
    right->setName(tr("Sung right (%)"));
    right->setPointsVisible(true);
    auto* cents = new QLineSeries;
    cents->setName(tr("Mean distance (cents)"));
    cents->setPointsVisible(true);
    // The least top of the cents axis, so that small distances aren't stretched to the full height
    // of the chart.
    double widest = 50;
    for (const progress::SungDay& day : statistics.days) {
        right->append(NoonOf(day.day), day.figures.Accuracy().value_or(0) * 100);
        // A day without a cents figure adds no point, and the line joins its neighbours directly.
        if (day.figures.meanAbsoluteCents) {
            cents->append(NoonOf(day.day), *day.figures.meanAbsoluteCents);
            widest = std::max(widest, *day.figures.meanAbsoluteCents);
        }
    }
    m_chart->addSeries(right);
    m_chart->addSeries(cents);
    m_chart->legend()->setVisible(true);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    // At least seven days are shown, more when the first day is older; the days must be in
    // ascending order for front() to be the earliest. The range ends at the midnight after today,
    // which leaves room for today's point at noon.
    const std::int64_t first =
        statistics.days.empty() ? today - 6 : std::min(statistics.days.front().day, today - 6);
    const QDate epoch(1970, 1, 1);
    x->setRange(QDateTime(epoch.addDays(first), QTime(0, 0)),
                QDateTime(epoch.addDays(today + 1), QTime(0, 0)));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %%"));
    // The axis line takes its series' colour to show which scale belongs to which line. The colour
    // is read after addSeries, since the chart's theme assigns it there.
    percent->setLinePenColor(right->color());
    auto* centsAxis = new QValueAxis;
    // Rounds up to a multiple of ten: a widest distance of 63.2 gives 70, and the minimum of 50
    // stays 50.
    centsAxis->setRange(0, std::ceil(widest / 10) * 10);
    centsAxis->setLabelFormat(QStringLiteral("%d"));
    centsAxis->setLinePenColor(cents->color());
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(percent, Qt::AlignLeft);
    m_chart->addAxis(centsAxis, Qt::AlignRight);
    // Attaching works only after series and axes have been added to the chart.
    right->attachAxis(x);
    right->attachAxis(percent);
    cents->attachAxis(x);
    cents->attachAxis(centsAxis);
}
