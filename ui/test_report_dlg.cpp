// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/test_report_dlg.h"

#include "platform/dialog/message_box.h"
#include "ui/test_report_pdf.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <array>
#include <utility>

namespace {

// The chooser is one function-local static shared by every dialog in the process. It starts empty,
// and while it is empty OnSave opens Qt's own file dialog.
CTestReportDlg::FileChooser& Chooser() {
    static CTestReportDlg::FileChooser chooser;
    return chooser;
}

// The accuracy of each row as a bar, and each reference figure as a dashed line across.
QChartView* AccuracyChart(const TestReportContent& content,
                          const std::vector<TestReportRow>& rows) {
    // The chart takes ownership of the series and axes added to it, the series of its bar set, and
    // the view of the chart, so deleting the returned view frees them all.
    auto* chart = new QChart;
    chart->setTitle(QCoreApplication::translate("TestReport", "Accuracy (%) and the references"));
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* bars = new QBarSet(QCoreApplication::translate("TestReport", "Yours"));
    QStringList labels;
    // Bars and labels are paired by index alone, so this list must follow the order of
    // TestReportRows: the whole test, then part, timbre, octave and level. The pointers lead into
    // content and are used only within this call.
    std::vector<const pitchtest::TestFigures*> figures{&content.report.whole};
    for (const auto* breakdown : {&content.report.byPart, &content.report.byTimbre,
                                  &content.report.byOctave, &content.report.byLevel}) {
        for (const auto& entry : *breakdown) {
            figures.push_back(&entry.second);
        }
    }
    // Stops at the shorter list, so there are as many labels as bars.
    for (std::size_t at = 0; at < rows.size() && at < figures.size(); ++at) {
        labels << rows[at].label;
        // A row without an accuracy gets a bar of zero height rather than being left out, which
        // would shift the later bars under the wrong labels. An accuracy of 0.82 is drawn as 82.
        bars->append(figures[at]->Accuracy().value_or(0.0) * 100);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTruncateLabels(false);
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d %%"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached to an axis only once both belong to the chart, hence after
    // addSeries and addAxis.
    series->attachAxis(x);
    series->attachAxis(y);
    const std::array<Qt::GlobalColor, 3> colours{Qt::darkRed, Qt::darkGreen, Qt::darkMagenta};
    std::size_t colour = 0;
    for (const TestReportRow& reference : ReferenceRows(content)) {
        // The colour counter is also the index into the preset's references, so ReferenceRows must
        // give its rows in that order and no more of them than the preset has references.
        const double share = content.preset.references[colour].accuracy;
        auto* line = new QLineSeries;
        line->setName(reference.label);
        // Category number n is centred on n and reaches half a unit to either side, so with 5
        // labels the line runs from -0.5 to 4.5, the full width of the plot.
        line->append(-0.5, share * 100);
        line->append(static_cast<double>(labels.size()) - 0.5, share * 100);
        // The colours repeat from the fourth reference on.
        QPen pen(colours[colour % colours.size()]);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        line->setPen(pen);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        ++colour;
    }
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    return view;
}

// The table is returned without a parent; the layout it is added to gives it one. The table itself
// owns the items set in it.
QTableWidget* FigureTable(const std::vector<TestReportRow>& rows) {
    const QStringList headings = TestReportHeadings();
    auto* table =
        new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headings.size()));
    table->setObjectName(QStringLiteral("figures"));
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // The label goes into the row's header, not into a cell, so cell 0 stands under heading 0.
        table->setVerticalHeaderItem(row, new QTableWidgetItem(rows[row].label));
        for (int column = 0; column < rows[row].cells.size(); ++column) {
            auto* item = new QTableWidgetItem(rows[row].cells[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeRowsToContents();
    return table;
}

} // namespace

// The content is moved into the member first, so everything below reads m_content. The rows are
// made once and serve both the table and the chart.
CTestReportDlg::CTestReportDlg(TestReportContent content, QWidget* parent)
    : QDialog(parent), m_content(std::move(content)) {
    setWindowTitle(tr("%1: result").arg(m_content.title));
    const std::vector<TestReportRow> rows = TestReportRows(m_content);

    auto* layout = new QVBoxLayout(this);
    // The texts go into one arg call, which replaces all the markers in a single pass. With
    // chained calls a title containing "%2" would be filled in as well.
    auto* about = new QLabel(
        tr("%1, %2. Sets: %3.")
            .arg(m_content.title, m_content.locale.toString(m_content.taken, QLocale::ShortFormat),
                 m_content.sets.join(QStringLiteral(", "))));
    about->setWordWrap(true);
    layout->addWidget(about);
    m_figures = FigureTable(rows);
    layout->addWidget(m_figures, 1);
    // Kept as a member so that SplitHalfShown returns the same text as the label.
    m_splitHalf = SplitHalfText(m_content);
    auto* reliability =
        new QLabel(tr("Split-half reliability (odd against even trials, corrected for length): %1")
                       .arg(m_splitHalf));
    reliability->setObjectName(QStringLiteral("splitHalf"));
    layout->addWidget(reliability);
    QStringList references;
    for (const TestReportRow& reference : ReferenceRows(m_content)) {
        references << tr("%1: %2").arg(reference.label, reference.cells.value(0));
    }
    // Without references there is no chart: m_chart stays null, and SaveReport then passes on a
    // null image.
    if (!references.isEmpty()) {
        layout->addWidget(new QLabel(
            tr("Reference accuracy from studies: %1").arg(references.join(QStringLiteral("; ")))));
        m_chart = AccuracyChart(m_content, rows);
        layout->addWidget(m_chart, 1);
    }
    auto* note = new QLabel(ReferenceNote());
    note->setWordWrap(true);
    layout->addWidget(note);
    if (!m_content.kept) {
        layout->addWidget(new QLabel(tr("Keep progress is off: this result is not kept.")));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Named here: Qt's own names of its buttons come in English only.
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    QPushButton* save = buttons->addButton(tr("Save report..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveReport"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise start a save.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &CTestReportDlg::OnSave);
    // Close has the reject role, so pressing it makes the box emit rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Within a screen of 1024 x 600 with room for the window's frame.
    resize(980, 540);
}

QString CTestReportDlg::SplitHalfShown() const {
    return m_splitHalf;
}

// Dialogs already open are affected too, since OnSave looks the chooser up at each click.
void CTestReportDlg::SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

void CTestReportDlg::OnSave() {
    // The date has a fixed pattern rather than the locale's, whose separators may be slashes and
    // would split the file name into folders.
    const QString suggested = QDir::home().filePath(
        tr("test report %1.pdf").arg(m_content.taken.toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = Chooser() ? Chooser()(this, suggested)
                                   : QFileDialog::getSaveFileName(this, tr("Save report"),
                                                                  suggested, tr("PDF (*.pdf)"));
    if (!path.isEmpty()) {
        // The result can be dropped here because SaveReport has already told the user of a
        // failure.
        SaveReport(path);
    }
}

bool CTestReportDlg::SaveReport(const QString& path) {
    // The chart is captured as the widget is drawn now, so its pixel size and proportions in the
    // PDF follow the dialog's current size.
    const QImage chart = m_chart != nullptr ? m_chart->grab().toImage() : QImage();
    QString problem;
    if (WriteTestReportPdf(path, m_content, chart, problem)) {
        return true;
    }
    ShowMessageBox(this, tr("The report could not be written to %1: %2").arg(path, problem));
    return false;
}
