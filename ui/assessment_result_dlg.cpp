// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/assessment_result_dlg.h"

#include "ui/chart_title.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Lays out the outcome of a finished self-test as a form of headline figures above two bar charts
// with one bar per tone group. The constructor does the whole build once from the passed result,
// and the copy in m_result serves ScoreText() from then on. A headline figure that is missing
// shows as a dash, while a missing per-tone value becomes a bar of height zero. ToneChart() turns
// a set of bars, a reference value and an axis top into a view, which the dialog's layout then
// adopts.
QString Dash() {
    return QStringLiteral("\u2013");
}

// A bar per tone against a dashed line across the chart at `reference`.
QChartView* ToneChart(const QString& title, const QStringList& tones, QBarSet* bars,
                      double reference, double top, const QString& labelFormat) {
    // Ownership runs in a chain: the series takes the bar set, the chart takes the series and
    // axes, and the view takes the chart. Only the returned view needs a parent.
    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* series = new QBarSeries;
    series->append(bars);
    chart->addSeries(series);
    auto* line = new QLineSeries;
    // Categories are centred on 0, 1, 2 and so on, each half a unit to either side. With 12 tones
    // the line therefore runs from -0.5 to 11.5, the full width of the plot.
    line->append(-0.5, reference);
    line->append(static_cast<double>(tones.size()) - 0.5, reference);
    QPen pen(Qt::darkRed);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    line->setPen(pen);
    chart->addSeries(line);
    auto* x = new QBarCategoryAxis;
    x->append(tones);
    x->setTruncateLabels(false);
    x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setLabelFormat(labelFormat);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis must belong to the chart before a series can attach to it. Both series share both
    // axes, otherwise the dashed line would not be on the scale of the bars.
    for (QAbstractSeries* attached :
         {static_cast<QAbstractSeries*>(series), static_cast<QAbstractSeries*>(line)}) {
        attached->attachAxis(x);
        attached->attachAxis(y);
    }
    auto* view = new QChartView(chart);
    // Needs the view to hold its chart already, since the first wrapping happens within this call.
    SetWrappedChartTitle(*view, title);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    return view;
}

} // namespace

CSelfTestResultDlg::CSelfTestResultDlg(const AssessmentResult& result,
                                       const std::array<QString, kToneGroupCount>& toneNames,
                                       bool kept, QWidget* parent)
    : QDialog(parent), m_result(result) {
    setWindowTitle(tr("Test yourself: result"));

    const std::optional<double> accuracy = result.Accuracy();
    auto* figures = new QFormLayout;
    figures->addRow(tr("Tone accuracy:"),
                    new QLabel(accuracy
                                   ? tr("%1 %").arg(QLocale().toString(*accuracy * 100, 'f', 0))
                                   : Dash()));
    // ScoreText() reads m_result, which the initialiser list has already filled.
    m_score = new QLabel(ScoreText());
    m_score->setObjectName(QStringLiteral("score"));
    figures->addRow(tr("Score (an exact tone 1, a neighbour semitone 0.75):"), m_score);
    // Both means must be present; if either is missing the whole row is a dash.
    figures->addRow(
        tr("Mean error:"),
        new QLabel(
            result.meanErrorSemitones && result.meanErrorCents
                ? tr("%1 semitones between the tones named, %2 cents between the frequencies")
                      .arg(QLocale().toString(*result.meanErrorSemitones, 'f', 2))
                      .arg(QLocale().toString(*result.meanErrorCents, 'f', 0))
                : Dash()));
    // Times are held in milliseconds and shown in seconds: 1840 becomes 1.84 s.
    figures->addRow(
        tr("Median reaction time:"),
        new QLabel(result.medianReactionMs
                       ? tr("%1 s").arg(QLocale().toString(*result.medianReactionMs / 1000, 'f', 2))
                       : Dash()));

    QStringList tones;
    auto* right = new QBarSet(tr("Right (%)"));
    auto* reaction = new QBarSet(tr("Median reaction (s)"));
    // Starting at the reference keeps the dashed line inside the chart even when each median is
    // faster. The axis top is at least half a second above the slowest: 2.0 gives 3, and 3.7 gives
    // 5.
    double slowest = kReferenceReactionSeconds;
    for (int group = 0; group < kToneGroupCount; ++group) {
        tones << toneNames[group];
        right->append(result.GroupAccuracy(group).value_or(0.0) * 100);
        const double seconds = result.groupMedianReactionMs[group].value_or(0.0) / 1000;
        reaction->append(seconds);
        slowest = std::max(slowest, seconds);
    }
    auto* charts = new QHBoxLayout;
    charts->addWidget(ToneChart(tr("Right per tone (%), aim: 90 %"), tones, right,
                                kReferenceAccuracy * 100, 100, QStringLiteral("%d %%")));
    charts->addWidget(ToneChart(tr("Median reaction per tone (s), aim: within 2 s"), tones,
                                reaction, kReferenceReactionSeconds, std::ceil(slowest + 0.5),
                                QStringLiteral("%.1f s")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Named here: Qt's own names of its buttons come in English only.
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    // Close has the reject role, so the box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    if (!kept) {
        layout->addWidget(new QLabel(tr("Keep progress is off: this result is not kept.")));
    }
    // The stretch of 1 gives spare height to the charts.
    layout->addLayout(charts, 1);
    layout->addWidget(buttons);
}

QString CSelfTestResultDlg::ScoreText() const {
    // Two decimals show a score built from 0.75 steps without rounding.
    return tr("%1 of %2").arg(QLocale().toString(m_result.score, 'f', 2)).arg(m_result.questions);
}
