// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/register_figures.h"

#include "ui/progress_dlg.h"

#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

namespace {

// Fills the octave and timbre combo boxes, reads the choice back from them, and fills the accuracy
// table and the day-by-day transfer chart. The functions keep no state: widgets and chart are
// passed in, and a choice lives in its combo box, as item data behind a first item that stands for
// no filter. The statistics arrive already tallied, so the work here is turning tallies into text
// and points. The table and the chart are emptied before they are filled, so a refresh can call
// those functions again. FillRegisterTable relies on the columns that MakeRegisterTable sets up.
enum Column { ColumnName, ColumnAnswers, ColumnAccuracy, ColumnCount };

// Answers may carry an empty timbre, which needs a visible name. The item data stays the empty
// string, so the choice remains distinct from "All timbres".
QString TimbreName(const std::string& timbre) {
    return timbre.empty() ? CProgressDlg::tr("(none named)") : QString::fromStdString(timbre);
}

void AddRow(QTableWidget& table, const QString& name, const progress::Tally& tally, bool heading) {
    const int row = table.rowCount();
    table.insertRow(row);
    auto* nameItem = new QTableWidgetItem(name);
    // A heading row gets a bold name cell and nothing else: the tally is ignored, and the other
    // columns hold no item.
    if (heading) {
        QFont bold = nameItem->font();
        bold.setBold(true);
        nameItem->setFont(bold);
        table.setItem(row, ColumnName, nameItem);
        return;
    }
    table.setItem(row, ColumnName, nameItem);
    const auto accuracy = tally.Accuracy();
    // The texts must keep the order of the columns after the name, since they are indexed by
    // column - ColumnAnswers. A missing accuracy becomes a dash, so it can't be read as 0 %; 0.756
    // becomes "76 %".
    const QStringList texts{QString::number(tally.firstAnswers),
                            accuracy ? CProgressDlg::tr("%1 %").arg(*accuracy * 100, 0, 'f', 0)
                                     : QStringLiteral("\u2013")};
    for (int column = ColumnAnswers; column < ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(texts[column - ColumnAnswers]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(row, column, item);
    }
}

// Days count from 1 January 1970, so 1 is 2 January. Local noon puts a point midway between the
// midnights that bound its day on the axis.
qreal NoonOf(std::int64_t day) {
    return static_cast<qreal>(
        QDateTime(QDate(1970, 1, 1).addDays(day), QTime(12, 0)).toMSecsSinceEpoch());
}

// A line of a day's accuracy, with its days without answers left out.
QLineSeries* AccuracyLine(const QString& name, const std::vector<progress::TransferDay>& days,
                          progress::Tally progress::TransferDay::*tally) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPointsVisible(true);
    for (const progress::TransferDay& day : days) {
        // A skipped day leaves no gap: the line runs straight from the day before to the day
        // after, and doesn't drop to 0 %.
        if (const auto accuracy = (day.*tally).Accuracy()) {
            line->append(NoonOf(day.day), *accuracy * 100);
        }
    }
    return line;
}

} // namespace

// Appends without clearing, so a second call on the same box would double the items. The first
// item carries no data; the others hold the octave number that ChosenOctave reads.
void FillOctaveChoice(QComboBox& choice) {
    choice.addItem(CProgressDlg::tr("All octaves"));
    for (int octave = 2; octave <= 6; ++octave) {
        choice.addItem(CProgressDlg::tr("Octave %1").arg(octave), octave);
    }
}

void FillTimbreChoice(QComboBox& choice, const std::vector<std::string>& timbres) {
    // Clearing and refilling moves the current index. Blocking signals keeps listeners from
    // reacting to a half-built list, or to the choice being restored.
    const QSignalBlocker blocker(&choice);
    const QVariant chosen = choice.currentData();
    choice.clear();
    choice.addItem(CProgressDlg::tr("All timbres"));
    for (const std::string& timbre : timbres) {
        choice.addItem(TimbreName(timbre), QString::fromStdString(timbre));
    }
    // findData gives -1 when the chosen timbre is no longer listed, and max turns that into 0,
    // "All timbres".
    choice.setCurrentIndex(chosen.isValid() ? std::max(0, choice.findData(chosen)) : 0);
}

// The index decides, not the data: toInt() on the first item's missing data would give 0, which
// looks like an octave. An empty box, at index -1, also gives none.
std::optional<int> ChosenOctave(const QComboBox& choice) {
    return choice.currentIndex() > 0 ? std::optional<int>(choice.currentData().toInt())
                                     : std::nullopt;
}

// A result holding an empty string is a real filter, for answers that name no timbre, and differs
// from no result.
std::optional<std::string> ChosenTimbre(const QComboBox& choice) {
    return choice.currentIndex() > 0
               ? std::optional<std::string>(choice.currentData().toString().toStdString())
               : std::nullopt;
}

QTableWidget* MakeRegisterTable() {
    // Made without a parent, so the caller owns it until a layout or a parent widget takes it.
    auto* table = new QTableWidget(0, ColumnCount);
    table->setObjectName(QStringLiteral("registers"));
    table->setHorizontalHeaderLabels({CProgressDlg::tr("Octave or timbre"),
                                      CProgressDlg::tr("First answers"),
                                      CProgressDlg::tr("Right at first")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void FillRegisterTable(QTableWidget& table, const progress::RegisterStatistics& statistics) {
    // Removes the rows and their items but keeps the columns and header labels.
    table.setRowCount(0);
    AddRow(table, CProgressDlg::tr("By octave"), {}, true);
    for (const auto& [octave, tally] : statistics.octaves) {
        AddRow(table, CProgressDlg::tr("Octave %1").arg(octave), tally, false);
    }
    AddRow(table, CProgressDlg::tr("By timbre"), {}, true);
    for (const auto& [timbre, tally] : statistics.timbres) {
        AddRow(table, TimbreName(timbre), tally, false);
    }
}

void FillTransferChart(QChart& chart, const progress::RegisterStatistics& statistics,
                       const progress::HeldOut& heldOut, std::int64_t today) {
    // The chart deletes its series here, but removeAxis hands the axis back to the caller, hence
    // the explicit delete. Without this step each refresh would add another set of axes.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    using progress::TransferDay;
    const std::vector<TransferDay>& days = statistics.transfer;
    std::vector<QLineSeries*> lines;
    if (heldOut.octave) {
        lines.push_back(
            AccuracyLine(CProgressDlg::tr("Trained octaves"), days, &TransferDay::trainedOctaves));
        lines.push_back(AccuracyLine(CProgressDlg::tr("Held-out octave %1").arg(*heldOut.octave),
                                     days, &TransferDay::heldOutOctave));
    }
    if (heldOut.set) {
        lines.push_back(
            AccuracyLine(CProgressDlg::tr("Trained sets"), days, &TransferDay::trainedSets));
        lines.push_back(
            AccuracyLine(CProgressDlg::tr("Held-out %1").arg(QString::fromStdString(*heldOut.set)),
                         days, &TransferDay::heldOutSet));
    }
    // With nothing held out, one solid line remains, drawn from the trainedOctaves tally.
    if (lines.empty()) {
        lines.push_back(
            AccuracyLine(CProgressDlg::tr("All tests"), days, &TransferDay::trainedOctaves));
    }
    // The held-out lines are dashed, in the colour the chart gave them.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        QLineSeries* line = lines[index];
        chart.addSeries(line);
        if (index % 2 == 1) {
            // The pen must be read after addSeries, which is when the chart's theme sets its
            // colour.
            QPen pen = line->pen();
            pen.setStyle(Qt::DashLine);
            line->setPen(pen);
        }
    }
    chart.legend()->setVisible(true);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    // The axis covers at least seven days. For today = 20000, a first day of 19998 starts it at
    // 19994, while 19990 starts it at 19990. front() is taken as the earliest day, so the days
    // must run oldest first.
    const std::int64_t first = days.empty() ? today - 6 : std::min(days.front().day, today - 6);
    const QDate epoch(1970, 1, 1);
    x->setRange(QDateTime(epoch.addDays(first), QTime(0, 0)),
                QDateTime(epoch.addDays(today + 1), QTime(0, 0)));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d %%"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(percent, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, so this comes
    // last.
    for (QLineSeries* line : lines) {
        line->attachAxis(x);
        line->attachAxis(percent);
    }
}
