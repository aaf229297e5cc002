// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress_dlg.h"

#include "core/progress/trial_csv.h"
#include "core/progress/trial_writer.h"
#include "platform/dialog/screen_fit.h"
#include "ui/axis_ticks.h"
#include "ui/chart_title.h"
#include "ui/confusion_map.h"
#include "ui/register_figures.h"
#include "ui/sing_figures.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <chrono>
#include <cmath>

using progress::Period;

namespace {

// The constructor's header labels are matched to these by position, so a new column needs its
// label at the same place. ColumnCount must stay last, as it is the number of columns.
enum Column {
    ColumnTone,
    ColumnAnswers,
    ColumnAccuracy,
    ColumnReaction,
    ColumnError,
    ColumnLate,
    ColumnCount
};

// As many labels as the narrowest chart has room for side by side, and up its height.
constexpr int kMostHistogramLabels = 11;
constexpr int kMostCountLabels = 6;
// The progress bar's steps.
constexpr int kImportSteps = 1000;

std::int64_t ClockNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The default for Options::chooseFile. Qt returns an empty string when the user cancels, and
// OnExport and OnImport take an empty path to mean that, so a replacement must do the same.
QString DefaultChooseFile(QWidget* parent, CProgressDlg::FileChoice choice) {
    const QString filter = CProgressDlg::tr("CSV files (*.csv);;All files (*)");
    return choice == CProgressDlg::FileChoice::Export
               ? QFileDialog::getSaveFileName(parent, CProgressDlg::tr("Export progress"),
                                              QStringLiteral("progress.csv"), filter)
               : QFileDialog::getOpenFileName(parent, CProgressDlg::tr("Import progress"),
                                              QString(), filter);
}

QChart* AddChart(QGridLayout* grid, int row, int column, const QString& title, int columnSpan = 1) {
    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart);
    SetWrappedChartTitle(*view, title);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    grid->addWidget(view, row, column, 1, columnSpan);
    return chart;
}

// Empties a chart before it is filled again. removeAllSeries deletes the series, but removeAxis
// hands the axis back to the caller, so without the delete each refill would leak the old axes.
void ClearChart(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// A value axis from 0 to `top` in the colour of the line it measures.
QValueAxis* ValueAxis(double top, const QString& labelFormat, const QColor& color) {
    auto* axis = new QValueAxis;
    axis->setRange(0, top);
    axis->setLabelFormat(labelFormat);
    axis->setLinePenColor(color);
    return axis;
}

QString Dash() {
    return QStringLiteral("\u2013");
}

QString FileAndCause(const progress::LogError& error) {
    return QStringLiteral("%1: %2").arg(QString::fromStdString(error.file),
                                        QString::fromStdString(error.cause));
}

} // namespace

QString ProgressFailureText(const progress::LogError& error) {
    return CProgressDlg::tr("The progress log %1 cannot be used: %2")
        .arg(QString::fromStdString(error.file), QString::fromStdString(error.cause));
}

CProgressDlg::CProgressDlg(progress::TrialLog& log, Options options, QWidget* parent)
    : QDialog(parent), m_log(log), m_options(std::move(options)) {
    // Both functions get their defaults before anything below builds a filter, so the other
    // methods call them without testing whether they are set.
    if (!m_options.now) {
        m_options.now = ClockNow;
    }
    if (!m_options.chooseFile) {
        m_options.chooseFile = DefaultChooseFile;
    }
    setWindowTitle(tr("Progress"));

    m_period = new QComboBox;
    // Offered only when there is a session, so CurrentFilter never combines this period with the 0
    // it passes when there is none.
    if (m_options.session) {
        m_period->addItem(tr("This session"), int(Period::Session));
    }
    m_period->addItem(tr("Today"), int(Period::Today));
    m_period->addItem(tr("Last 7 days"), int(Period::Last7Days));
    m_period->addItem(tr("Last 30 days"), int(Period::Last30Days));
    m_period->addItem(tr("All time"), int(Period::AllTime));
    // All time is the last entry whether or not This session was added, so it is found by the
    // count: index 4 with a session, 3 without.
    m_period->setCurrentIndex(m_period->count() - 1);
    m_set = new QComboBox;
    m_octave = new QComboBox;
    FillOctaveChoice(*m_octave);
    m_timbre = new QComboBox;
    m_export = new QPushButton(tr("Export..."));
    m_import = new QPushButton(tr("Import..."));
    m_importProgress = new QProgressBar;
    m_importProgress->setRange(0, kImportSteps);
    m_importProgress->hide();
    m_cancelImport = new QPushButton(tr("Cancel import"));
    m_cancelImport->hide();
    auto* close = new QPushButton(tr("Close"));
    close->setDefault(true);

    auto* bar = new QHBoxLayout;
    auto* periodLabel = new QLabel(tr("&Period:"));
    periodLabel->setBuddy(m_period);
    auto* setLabel = new QLabel(tr("&Recording set:"));
    setLabel->setBuddy(m_set);
    bar->addWidget(periodLabel);
    bar->addWidget(m_period);
    bar->addSpacing(12);
    bar->addWidget(setLabel);
    bar->addWidget(m_set);
    auto* octaveLabel = new QLabel(tr("&Octave:"));
    octaveLabel->setBuddy(m_octave);
    auto* timbreLabel = new QLabel(tr("&Timbre:"));
    timbreLabel->setBuddy(m_timbre);
    bar->addWidget(octaveLabel);
    bar->addWidget(m_octave);
    bar->addWidget(timbreLabel);
    bar->addWidget(m_timbre);
    bar->addStretch();

    m_table = new QTableWidget(kToneGroupCount, ColumnCount);
    m_table->setHorizontalHeaderLabels({tr("Tone"), tr("Answers"), tr("Right at first"),
                                        tr("Median reaction"), tr("Mean error"), tr("Too late")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Every cell gets its item here, once. QTableWidget::item() returns null for a cell without
    // one, and FillTable sets the texts without checking.
    for (int group = 0; group < kToneGroupCount; ++group) {
        m_table->setItem(group, ColumnTone,
                         new QTableWidgetItem(m_options.toneNames[std::size_t(group)]));
        for (int column = ColumnAnswers; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(group, column, item);
        }
    }
    m_confusion = new CConfusionMap(m_options.toneNames);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    // The table takes the room its rows and columns need, whatever the charts below take.
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* top = new QHBoxLayout;
    top->addWidget(m_table);
    auto* confusionBox = new QVBoxLayout;
    confusionBox->addWidget(new QLabel(tr("Tone played (down) against tone answered (across), "
                                          "first answers:")));
    confusionBox->addWidget(m_confusion, 1);
    top->addLayout(confusionBox, 1);
    auto* grid = new QGridLayout;
    m_histogram = AddChart(grid, 0, 0, tr("Error of first answers in sub-steps (1/6 semitone)"));
    m_days = AddChart(grid, 0, 1, tr("Each day: right at first (%) and median reaction (s)"));
    m_tests = AddChart(grid, 0, 2, tr("Test yourself: score (of 36) and tone accuracy (%)"));
    m_registerTable = MakeRegisterTable();
    grid->addWidget(m_registerTable, 1, 0);
    // Its long title and up to four legend entries need the room of two charts.
    m_transfer = AddChart(grid, 1, 1,
                          tr("Test yourself each day: right at first (%), held out (dashed) "
                             "beside trained"),
                          2);
    m_sung = new CSungFigures(m_options.toneNames);
    grid->addWidget(m_sung, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    if (!m_options.course.isEmpty()) {
        auto* course = new QLabel(m_options.course);
        course->setObjectName(QStringLiteral("course"));
        course->setWordWrap(true);
        layout->addWidget(course);
    }
    layout->addLayout(bar);
    // The figures scroll on a screen too small for them all; the choices above and the status
    // below stay in sight.
    auto* figures = new QWidget;
    auto* figuresLayout = new QVBoxLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addLayout(top);
    figuresLayout->addLayout(grid, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("figures"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(figures);
    layout->addWidget(scroll, 1);
    auto* statusBar = new QHBoxLayout;
    statusBar->addWidget(m_status, 1);
    statusBar->addWidget(m_importProgress);
    statusBar->addWidget(m_cancelImport);
    // Beside the status rather than the choices, which then keep the window's width for
    // themselves.
    statusBar->addWidget(m_export);
    statusBar->addWidget(m_import);
    statusBar->addWidget(close);
    layout->addLayout(statusBar);
    ResizeWithinScreen(*this, QSize(1120, 960));

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_export, &QPushButton::clicked, this, &CProgressDlg::OnExport);
    connect(m_import, &QPushButton::clicked, this, &CProgressDlg::OnImport);
    // Only raises the flag: the import thread sees it at its next progress report, and ImportEnded
    // then hides this button. OnImport enables it again for the next import.
    connect(m_cancelImport, &QPushButton::clicked, this, [this] {
        m_importCancelled = true;
        m_cancelImport->setEnabled(false);
    });
    // The lists are filled before Refresh, which builds its filter from them, and both run before
    // the connections below, so that the first filling does not set off a redraw for each change
    // of index.
    FillSets();
    Refresh();
    connect(m_period, &QComboBox::currentIndexChanged, this, &CProgressDlg::Refresh);
    connect(m_set, &QComboBox::currentIndexChanged, this, &CProgressDlg::Refresh);
    connect(m_octave, &QComboBox::currentIndexChanged, this, &CProgressDlg::Refresh);
    connect(m_timbre, &QComboBox::currentIndexChanged, this, &CProgressDlg::Refresh);
    // Over all time: not the period's, which is mostly shorter than the time between tests.
    FillAssessments();
    // The second slot on this signal. Qt calls slots in the order they were connected, so Refresh
    // has already written its count to the status line, and a read failure reported here is not
    // covered by it.
    connect(m_set, &QComboBox::currentIndexChanged, this, &CProgressDlg::FillAssessments);
}

// Needed although done() does the same: a window can be destroyed without being closed, and
// destroying a std::thread that is still joinable ends the program.
CProgressDlg::~CProgressDlg() {
    StopImport();
}

// accept() and reject() both come through here, so the import is stopped whichever way the dialog
// is closed.
void CProgressDlg::done(int result) {
    StopImport();
    QDialog::done(result);
}

// Cancels a running import and waits for it: at most for the piece it is adding.
void CProgressDlg::StopImport() {
    if (m_importer.joinable()) {
        // The flag must be set before the join, or the wait would last for the rest of the file.
        // The import thread queues its calls to the window and does not wait for them, so joining
        // it from the window's thread cannot deadlock.
        m_importCancelled = true;
        m_importer.join();
    }
}

// Reloads the sets and timbres from the log, at the start and after an import. The signals of
// m_set are held back because clear() and addItem() change its current index, which would start a
// Refresh on a half-filled list.
void CProgressDlg::FillSets() {
    const QSignalBlocker blocker(m_set);
    const QString chosen = m_set->currentData().toString();
    m_set->clear();
    m_set->addItem(tr("All sets"));
    if (auto sets = m_log.Sets()) {
        for (const std::string& set : sets.value()) {
            const QString name = QString::fromStdString(set);
            m_set->addItem(name, name);
        }
    } else {
        ShowStatus(ProgressFailureText(sets.error()), true);
    }
    // findData gives -1 when the chosen set is no longer listed; max turns that into 0, the All
    // sets entry.
    m_set->setCurrentIndex(std::max(0, m_set->findData(chosen)));
    if (auto timbres = m_log.Timbres()) {
        FillTimbreChoice(*m_timbre, timbres.value());
    } else {
        ShowStatus(ProgressFailureText(timbres.error()), true);
    }
}

progress::Filter CProgressDlg::CurrentFilter() const {
    std::optional<std::string> set;
    // Index 0 is All sets and leaves the filter without a set; the entries after it carry the
    // set's name as their data.
    if (m_set->currentIndex() > 0) {
        set = m_set->currentData().toString().toStdString();
    }
    // The period is read from the entry's data, not its index, because the indexes shift by one
    // when This session is offered.
    progress::Filter filter =
        progress::MakeFilter(static_cast<Period>(m_period->currentData().toInt()), m_options.now(),
                             m_options.session.value_or(0), std::move(set));
    filter.octave = ChosenOctave(*m_octave);
    filter.timbre = ChosenTimbre(*m_timbre);
    return filter;
}

// A failed read leaves empty statistics, so the figures of an earlier filter are not drawn again
// under the new choices. FillSinging works the same way.
void CProgressDlg::FillRegisters() {
    auto registers = m_log.ComputeRegisters(CurrentFilter(), m_options.heldOut);
    if (!registers) {
        m_registerStatistics = {};
        ShowStatus(ProgressFailureText(registers.error()), true);
    } else {
        m_registerStatistics = std::move(registers.value());
    }
    FillRegisterTable(*m_registerTable, m_registerStatistics);
    FillTransferChart(*m_transfer, m_registerStatistics, m_options.heldOut,
                      progress::LocalDay(m_options.now()));
}

void CProgressDlg::FillSinging() {
    auto singing = m_log.ComputeSinging(CurrentFilter());
    if (!singing) {
        m_singing = {};
        ShowStatus(ProgressFailureText(singing.error()), true);
    } else {
        m_singing = std::move(singing.value());
    }
    m_sung->Show(m_singing, progress::LocalDay(m_options.now()));
}

// Reads the statistics for the current choices and redraws the figures from them. The result tells
// only whether the main statistics could be read: a failure in FillRegisters or FillSinging shows
// in the status line but still returns true.
bool CProgressDlg::Refresh() {
    auto statistics = m_log.Compute(CurrentFilter());
    if (!statistics) {
        m_statistics = {};
        ShowStatus(ProgressFailureText(statistics.error()), true);
    } else {
        m_statistics = std::move(statistics.value());
        std::int64_t answers = 0;
        for (const auto& group : m_statistics.groups) {
            answers += group.answers;
        }
        // Written before the registers and the singing are computed, so that a failure of either
        // replaces the count instead of being hidden by it.
        ShowStatus(tr("Answers in this period: %1").arg(answers), false);
    }
    FillTable();
    m_confusion->SetCounts(m_statistics.confusion);
    FillHistogram();
    FillDays();
    if (statistics) {
        FillRegisters();
        FillSinging();
    }
    return statistics.ok();
}

void CProgressDlg::FillTable() {
    for (int row = 0; row < kToneGroupCount; ++row) {
        const progress::GroupStatistics& group = m_statistics.groups[std::size_t(row)];
        m_table->item(row, ColumnAnswers)->setText(QString::number(group.answers));
        // A fraction, or no value: 0.873 shows as 87 %, a missing one as a dash. The median below
        // is in milliseconds, so 1234 shows as 1.23 s.
        const auto accuracy = group.Accuracy();
        m_table->item(row, ColumnAccuracy)
            ->setText(accuracy ? tr("%1 %").arg(QLocale().toString(*accuracy * 100, 'f', 0))
                               : Dash());
        m_table->item(row, ColumnReaction)
            ->setText(group.medianReactionMs ? tr("%1 s").arg(QLocale().toString(
                                                   *group.medianReactionMs / 1000, 'f', 2))
                                             : Dash());
        QString error = Dash();
        if (group.meanErrorCents) {
            const double cents = *group.meanErrorCents;
            // The word carries the direction, so the number is shown without its sign: -3.26
            // becomes "3.3 cents flat". Within 0.05 of zero, half of the one decimal shown, no
            // direction is named: 0.04 becomes "0.0 cents".
            error = (cents > 0.05    ? tr("%1 cents sharp")
                     : cents < -0.05 ? tr("%1 cents flat")
                                     : tr("%1 cents"))
                        .arg(QLocale().toString(std::abs(cents), 'f', 1));
        }
        m_table->item(row, ColumnError)->setText(error);
        m_table->item(row, ColumnLate)->setText(QString::number(group.lateMisses));
    }
}

void CProgressDlg::FillHistogram() {
    ClearChart(m_histogram);
    const auto& histogram = m_statistics.errorHistogram;
    // Always -5 .. +5, wider when an error crossed more.
    const int low = std::min(-5, histogram.empty() ? 0 : histogram.begin()->first);
    // The first and last keys are taken as the extreme errors. Errors from -7 to +2 give bars from
    // -7 to +5, thirteen in all; an empty histogram gives the eleven from -5 to +5.
    const int high = std::max(5, histogram.empty() ? 0 : histogram.rbegin()->first);
    auto* bars = new QBarSet(tr("First answers"));
    bars->setColor(QColor(70, 110, 190));
    std::int64_t most = 0;
    for (int steps = low; steps <= high; ++steps) {
        // A step without errors still gets a bar of 0. Bars are placed by their position in the
        // set, so leaving one out would shift the later ones against their labels.
        const auto found = histogram.find(steps);
        const std::int64_t count = found == histogram.end() ? 0 : found->second;
        *bars << static_cast<qreal>(count);
        most = std::max(most, count);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    series->setBarWidth(0.9);
    m_histogram->addSeries(series);
    // Bar n stands at n on the x axis; only every step's error is labelled, under its bar.
    auto* x = new QCategoryAxis;
    // Half a unit on either side keeps the outer bars whole. For -5 to +5 the axis runs from -0.5
    // to 10.5, with the label -5 at 0, the label 0 at 5 and +5 at 10.
    x->setRange(-0.5, high - low + 0.5);
    x->setStartValue(-0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // QCategoryAxis ignores a label whose value is not above that of the label before it, so the
    // steps must come in ascending order.
    for (const std::int64_t steps : LabelledValues(low, high, kMostHistogramLabels)) {
        x->append(steps > 0 ? QStringLiteral("+%1").arg(steps) : QString::number(steps),
                  static_cast<qreal>(steps - low));
    }
    x->setTruncateLabels(false);
    const CountAxis counts = CountAxisOf(most, kMostCountLabels);
    auto* y = new QValueAxis;
    y->setRange(0, static_cast<qreal>(counts.top));
    // The ticks include both ends, hence the one more: a top of 50 with a step of 10 gives six.
    // The top has to be a multiple of the step for the ticks to fall on whole steps.
    y->setTickCount(static_cast<int>(counts.top / counts.step) + 1);
    y->setLabelFormat(QStringLiteral("%d"));
    m_histogram->addAxis(x, Qt::AlignBottom);
    m_histogram->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

void CProgressDlg::FillDays() {
    ClearChart(m_days);
    auto* accuracy = new QLineSeries;
    accuracy->setName(tr("Right at first (%)"));
    accuracy->setPointsVisible(true);
    auto* reaction = new QLineSeries;
    reaction->setName(tr("Median reaction (s)"));
    reaction->setPointsVisible(true);
    // Starts at 1 so that the reaction axis reaches at least one second. Its top is rounded up: a
    // slowest median of 2.3 s gives an axis to 3.
    double slowest = 1;
    const QDate epoch(1970, 1, 1);
    for (const progress::DayStatistics& day : m_statistics.days) {
        // Days are counted from 1 January 1970. Noon puts each point in the middle of its day, as
        // the axis begins and ends at midnight.
        const qreal x =
            static_cast<qreal>(QDateTime(epoch.addDays(day.day), QTime(12, 0)).toMSecsSinceEpoch());
        accuracy->append(x, 100.0 * static_cast<double>(day.firstCorrect) /
                                static_cast<double>(day.firstAnswers));
        reaction->append(x, day.medianReactionMs / 1000);
        slowest = std::max(slowest, day.medianReactionMs / 1000);
    }
    m_days->addSeries(accuracy);
    m_days->addSeries(reaction);
    m_days->legend()->setVisible(true);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    const std::int64_t today = progress::LocalDay(m_options.now());
    // At least seven days, today included: with today 20000 and the first day 19998, the axis
    // starts at 19994 and ends at the midnight that closes day 20000. The front entry is taken as
    // the earliest, so the days must be in ascending order.
    const std::int64_t first =
        m_statistics.days.empty() ? today - 6 : std::min(m_statistics.days.front().day, today - 6);
    x->setRange(QDateTime(epoch.addDays(first), QTime(0, 0)),
                QDateTime(epoch.addDays(today + 1), QTime(0, 0)));
    // The chart's theme gives a series its colour when it is added, so the colours are read only
    // after addSeries. They tell the reader which line belongs to which of the two scales.
    QValueAxis* percent = ValueAxis(100, QStringLiteral("%d %%"), accuracy->color());
    QValueAxis* seconds =
        ValueAxis(std::ceil(slowest), QStringLiteral("%.1f s"), reaction->color());
    // The axes must be added before they are attached: Qt attaches an axis to a series only when
    // both belong to the same chart.
    m_days->addAxis(x, Qt::AlignBottom);
    m_days->addAxis(percent, Qt::AlignLeft);
    m_days->addAxis(seconds, Qt::AlignRight);
    accuracy->attachAxis(x);
    accuracy->attachAxis(percent);
    reaction->attachAxis(x);
    reaction->attachAxis(seconds);
}

// Each whole assessment of the chosen set, at the time of its first answer: its score and its
// tone accuracy on one scale of percent.
void CProgressDlg::FillAssessments() {
    std::vector<progress::Trial> rows;
    progress::Filter filter = CurrentFilter();
    filter.period = Period::AllTime;
    filter.mode = progress::TrialMode::Assessment;
    // A test taken with a mix of sets has rows of several: read them all, and keep a test under
    // the chosen set only when every one of its questions was played from it.
    const std::optional<std::string> chosenSet = std::move(filter.set);
    // Moving from an optional leaves it engaged, with a moved-from string inside. Without the
    // reset the filter would still name a set.
    filter.set.reset();
    const progress::Status read = m_log.ForEach(filter, [&](const progress::Trial& trial) {
        rows.push_back(trial);
        return true;
    });
    if (!read) {
        ShowStatus(ProgressFailureText(read.error()), true);
    }
    // The rows are divided by preset: ShortTestRows passes on those that name none or the short
    // one, and PresetTestsOfRows skips those, so no answer counts towards both kinds of test.
    m_assessments = AssessmentsOfRows(ShortTestRows(rows));
    std::vector<pitchtest::TestPreset> presets;
    for (const Options::ChartedPreset& charted : m_options.presets) {
        presets.push_back(charted.preset);
    }
    m_presetTests = PresetTestsOfRows(presets, rows);
    if (chosenSet) {
        // Tells whether a session has a row of the given kind that was played from another set.
        // With set A chosen, a short test with 35 rows from A and one from B is dropped. The
        // condition on the preset must agree with OfShortTest in ui/preset_history.cpp, or a short
        // test would be judged by the rows of a preset.
        const auto otherSet = [&](std::int64_t session, bool shortTest) {
            return std::any_of(rows.begin(), rows.end(), [&](const progress::Trial& row) {
                return row.session == session && row.set != *chosenSet &&
                       (row.preset.empty() || row.preset == "short") == shortTest;
            });
        };
        std::erase_if(m_assessments,
                      [&](const KeptAssessment& test) { return otherSet(test.session, true); });
        std::erase_if(m_presetTests,
                      [&](const KeptPresetTest& test) { return otherSet(test.session, false); });
    }
    ClearChart(m_tests);
    auto* score = new QLineSeries;
    score->setName(tr("Score (of 36)"));
    score->setPointsVisible(true);
    auto* accuracy = new QLineSeries;
    accuracy->setName(tr("Tone accuracy (%)"));
    accuracy->setPointsVisible(true);
    for (const KeptAssessment& kept : m_assessments) {
        const auto x = static_cast<qreal>(kept.timeMs);
        score->append(x, kept.result.score);
        // A test without an accuracy is drawn at 0, so this line has a point wherever the score
        // has one.
        accuracy->append(x, kept.result.Accuracy().value_or(0.0) * 100);
    }
    m_tests->addSeries(score);
    m_tests->addSeries(accuracy);
    // Each preset's accuracy on the same scale of percent, a line of its own.
    std::vector<QLineSeries*> presetLines;
    for (const Options::ChartedPreset& charted : m_options.presets) {
        auto* line = new QLineSeries;
        line->setName(tr("%1: accuracy (%)").arg(charted.title));
        line->setPointsVisible(true);
        for (const KeptPresetTest& test : m_presetTests) {
            if (test.preset == charted.preset.id) {
                line->append(static_cast<qreal>(test.timeMs),
                             test.report.whole.Accuracy().value_or(0.0) * 100);
            }
        }
        // A preset without a completed run gets no line, and so no legend entry. The series has no
        // parent and is not in the chart yet, so it must be deleted here; after addSeries the
        // chart owns it.
        if (line->count() == 0) {
            delete line;
            continue;
        }
        m_tests->addSeries(line);
        presetLines.push_back(line);
    }
    m_tests->legend()->setVisible(true);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    const qint64 day = 24 * 60 * 60 * 1000;
    std::vector<qint64> times;
    for (const KeptAssessment& kept : m_assessments) {
        times.push_back(kept.timeMs);
    }
    for (const KeptPresetTest& test : m_presetTests) {
        times.push_back(test.timeMs);
    }
    // With no tests there is no largest or smallest time to dereference, so the current time
    // serves as both. The axis starts six days before the last test, or at the first test if that
    // is earlier, and ends half a day after the last, so even a single test has a range around it.
    const qint64 last =
        times.empty() ? m_options.now() : *std::max_element(times.begin(), times.end());
    const qint64 first = times.empty() ? last : *std::min_element(times.begin(), times.end());
    x->setRange(QDateTime::fromMSecsSinceEpoch(std::min(first, last - 6 * day)),
                QDateTime::fromMSecsSinceEpoch(last + day / 2));
    // The score is read on the left axis and every accuracy on the right, with
    // kAssessmentQuestions points level with 100 %. The 36 in the chart's title and legend is
    // plain text and does not follow the constant.
    QValueAxis* points = ValueAxis(kAssessmentQuestions, QStringLiteral("%d"), score->color());
    QValueAxis* percent = ValueAxis(100, QStringLiteral("%d %%"), accuracy->color());
    m_tests->addAxis(x, Qt::AlignBottom);
    m_tests->addAxis(points, Qt::AlignLeft);
    m_tests->addAxis(percent, Qt::AlignRight);
    score->attachAxis(x);
    score->attachAxis(points);
    accuracy->attachAxis(x);
    accuracy->attachAxis(percent);
    for (QLineSeries* line : presetLines) {
        line->attachAxis(x);
        line->attachAxis(percent);
    }
}

void CProgressDlg::ShowStatus(const QString& text, bool failure) {
    m_status->setText(text);
    // Set on each call, so that a message after a failure loses the red.
    m_status->setStyleSheet(failure ? QStringLiteral("color: #b00000") : QString());
}

void CProgressDlg::OnExport() {
    const QString path = m_options.chooseFile(this, FileChoice::Export);
    if (path.isEmpty()) {
        return;
    }
    // The export is given the same filter as the figures, so it follows the period, set, octave
    // and timbre chosen in the window.
    const progress::Status written =
        progress::ExportTrialsCsvFile(&m_log, CurrentFilter(), path.toStdString());
    if (written) {
        ShowStatus(tr("Exported to %1.").arg(path), false);
    } else {
        ShowStatus(tr("Nothing exported. %1").arg(FileAndCause(written.error())), true);
    }
}

void CProgressDlg::OnImport() {
    const QString path = m_options.chooseFile(this, FileChoice::Import);
    // A finished thread stays joinable until it is joined, and assigning to a joinable std::thread
    // ends the program. The check therefore also covers the time between the thread's end and
    // ImportEnded.
    if (path.isEmpty() || m_importer.joinable()) {
        return;
    }
    m_import->setEnabled(false);
    m_importProgress->setValue(0);
    m_importProgress->show();
    m_cancelImport->setEnabled(true);
    m_cancelImport->show();
    // Cleared before the thread starts: a flag left from an earlier cancel would stop the new
    // import at its first report.
    m_importCancelled = false;
    ShowStatus(tr("Importing %1...").arg(path), false);
    // The window's connection stays the window's: the import opens its own, which waits for a
    // trainer's answer as long as a trainer's writer waits for it.
    m_importer = std::thread([this, path, logPath = m_log.Path()] {
        // Holds the count of the latest report, because a failed result carries an error and no
        // count. It is declared before control so that it outlives the callback that refers to it.
        progress::ImportCount added;
        progress::ImportControl control;
        control.progress = [this, &added](std::int64_t done, std::int64_t total,
                                          const progress::ImportCount& sofar) {
            added = sofar;
            // Widgets may be touched only from the window's thread, so the call is queued there.
            // It can run after this callback has returned, which is why done and total are
            // captured by value.
            QMetaObject::invokeMethod(
                this, [this, done, total] { ShowImportProgress(done, total); },
                Qt::QueuedConnection);
            // The one place where the thread looks at the cancel flag; false asks the import to
            // stop.
            return !m_importCancelled;
        };
        auto log = progress::TrialLog::Open(
            logPath, {.busyTimeoutMs = progress::TrialWriter::kBusyTimeoutMs});
        // A log that cannot be opened becomes a failed import, so ImportEnded runs in either case
        // and gives the window its buttons back.
        const progress::Result<progress::ImportCount> imported =
            log ? progress::ImportTrialsCsv(*log.value(), path.toStdString(), control)
                : progress::Result<progress::ImportCount>(log.error());
        QMetaObject::invokeMethod(
            this, [this, imported, added, path] { ImportEnded(imported, added, path); },
            Qt::QueuedConnection);
    });
}

void CProgressDlg::ShowImportProgress(std::int64_t done, std::int64_t total) {
    if (total > 0) {
        // Multiplied before dividing, as whole numbers would otherwise stay at 0 until the end:
        // 250 of 2000 gives 250 * 1000 / 2000 = 125 steps. A total of 0 leaves the bar where it
        // is.
        m_importProgress->setValue(static_cast<int>(done * kImportSteps / total));
    }
}

void CProgressDlg::ImportEnded(const progress::Result<progress::ImportCount>& imported,
                               const progress::ImportCount& added, const QString& path) {
    // The thread queues this call as its last step, so the join is short. If done() joined the
    // thread first, the call may still arrive afterwards and finds nothing to join.
    if (m_importer.joinable()) {
        m_importer.join();
    }
    m_importProgress->hide();
    m_cancelImport->hide();
    m_import->setEnabled(true);
    // The lists come first, so that sets new to the log can be chosen and the filter is read from
    // the refilled list. Refresh writes its own status text, so the outcome of the import has to
    // be shown after it.
    FillSets();
    Refresh();
    if (!imported) {
        // A failed result has no value to read, so the number comes from the last progress report.
        // At 0 the message says that nothing was imported.
        ShowStatus(added.added == 0
                       ? tr("Nothing imported. %1").arg(FileAndCause(imported.error()))
                       : tr("Import stopped: the %1 answers added before it stay in the log. %2")
                             .arg(added.added)
                             .arg(FileAndCause(imported.error())),
                   true);
        return;
    }
    const progress::ImportCount& count = imported.value();
    // A cancelled import arrives as a success with this flag set, so it must be told apart before
    // the message for a complete one.
    if (count.cancelled) {
        ShowStatus(tr("Import cancelled: the %1 answers added from %2 before it stay in the log "
                      "(%3 were there already); importing the file again adds the rest.")
                       .arg(count.added)
                       .arg(path)
                       .arg(count.alreadyPresent),
                   false);
        return;
    }
    ShowStatus(tr("%1 answers added from %2, %3 already there.")
                   .arg(count.added)
                   .arg(path)
                   .arg(count.alreadyPresent),
               false);
}
