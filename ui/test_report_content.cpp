// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/test_report_content.h"

#include <QCoreApplication>

namespace {

// Turns a test's report into rows of finished text, in the locale that comes with the content.
// TestReportRows puts the whole test first and the breakdowns after it, sending each set of
// figures through TestFigureCells, whose cells match TestReportHeadings in number and order.
// ReferenceRows makes shorter rows, with a single accuracy cell. Missing figures become the same
// dash throughout, so they aren't mistaken for zero.
QString Dash() {
    return QStringLiteral("\u2013");
}

// Takes a fraction, not a percentage: 0.8333 gives "83.3 %", or "83,3 %" where the locale writes a
// decimal comma.
QString Percent(double share, const QLocale& locale) {
    return QCoreApplication::translate("TestReport", "%1 %")
        .arg(locale.toString(share * 100, 'f', 1));
}

// The points a row is scored on: the protocol's scale, else its scored trials.
double ScaleOf(const pitchtest::TestPreset& preset, const pitchtest::TestFigures& figures) {
    // A scale of zero or less counts as none, and the row is then scored out of its own trials: a
    // part with 12 trials reads "of 12". A positive scale applies to breakdown rows as well as to
    // the whole test.
    return preset.scale > 0 ? preset.scale : figures.trials;
}

void AddBreakdown(std::vector<TestReportRow>& rows,
                  const std::vector<std::pair<std::string, pitchtest::TestFigures>>& breakdown,
                  const QString& caption, const TestReportContent& content) {
    // The caption must hold one %1 for the label, which is inserted untranslated. Rows keep the
    // order of the breakdown, and an empty one adds nothing.
    for (const auto& [label, figures] : breakdown) {
        rows.push_back(
            {caption.arg(QString::fromStdString(label)),
             TestFigureCells(figures, ScaleOf(content.preset, figures), content.locale)});
    }
}

} // namespace

// Must stay in step with TestFigureCells, since headings and cells are matched by position alone.
// The texts are looked up at each call, so they follow the language then installed.
QStringList TestReportHeadings() {
    return {QCoreApplication::translate("TestReport", "Trials"),
            QCoreApplication::translate("TestReport", "Exact"),
            QCoreApplication::translate("TestReport", "Accuracy"),
            QCoreApplication::translate("TestReport", "Score"),
            QCoreApplication::translate("TestReport", "Mean error (semitones)"),
            QCoreApplication::translate("TestReport", "Mean error (cents)"),
            QCoreApplication::translate("TestReport", "Median reaction (s)")};
}

QStringList TestFigureCells(const pitchtest::TestFigures& figures, double scale,
                            const QLocale& locale) {
    const std::optional<double> accuracy = figures.Accuracy();
    // Score and scale use numbered placeholders, so a translation may swap them. The 'g' format
    // drops trailing zeros: a scale of 100 reads "100" and one of 2.5 reads "2.5". The reaction
    // time is kept in milliseconds and divided here to fit its heading in seconds.
    return {locale.toString(figures.trials),
            locale.toString(figures.exact),
            accuracy ? Percent(*accuracy, locale) : Dash(),
            QCoreApplication::translate("TestReport", "%1 of %2")
                .arg(locale.toString(figures.scaledScore, 'f', 2))
                .arg(locale.toString(scale, 'g', 6)),
            figures.meanAbsSemitones ? locale.toString(*figures.meanAbsSemitones, 'f', 2) : Dash(),
            figures.meanAbsCents ? locale.toString(*figures.meanAbsCents, 'f', 0) : Dash(),
            figures.medianReactionMs ? locale.toString(*figures.medianReactionMs / 1000, 'f', 2)
                                     : Dash()};
}

std::vector<TestReportRow> TestReportRows(const TestReportContent& content) {
    std::vector<TestReportRow> rows;
    rows.push_back(
        {QCoreApplication::translate("TestReport", "Whole test"),
         TestFigureCells(content.report.whole, ScaleOf(content.preset, content.report.whole),
                         content.locale)});
    // The translated caption is passed with its %1 still open; AddBreakdown fills it for each row.
    AddBreakdown(rows, content.report.byPart, QCoreApplication::translate("TestReport", "Part: %1"),
                 content);
    AddBreakdown(rows, content.report.byTimbre,
                 QCoreApplication::translate("TestReport", "Timbre: %1"), content);
    AddBreakdown(rows, content.report.byOctave,
                 QCoreApplication::translate("TestReport", "Octave %1"), content);
    AddBreakdown(rows, content.report.byLevel,
                 QCoreApplication::translate("TestReport", "Level %1"), content);
    return rows;
}

QString SplitHalfText(const TestReportContent& content) {
    // The figure is optional, and a report without one shows the dash.
    return content.report.splitHalf ? content.locale.toString(*content.report.splitHalf, 'f', 2)
                                    : Dash();
}

std::vector<TestReportRow> ReferenceRows(const TestReportContent& content) {
    std::vector<TestReportRow> rows;
    for (const pitchtest::ReferenceFigure& reference : content.preset.references) {
        // The label itself is the translation key, in the "TestPresets" context; a label with no
        // translation appears as written. The row has one cell, so it can't be laid out under the
        // headings of the main table.
        rows.push_back({QCoreApplication::translate("TestPresets", reference.label.c_str()),
                        {Percent(reference.accuracy, content.locale)}});
    }
    return rows;
}

QString ReferenceNote() {
    // The joined literals form one translation key, so changing any word loses the existing
    // translations until they are updated. No arg() is applied, which leaves the percent signs as
    // plain text.
    return QCoreApplication::translate(
        "TestReport",
        "The reference figures are means that studies found for their listeners; they are "
        "shown beside yours for comparison only. A score above or below them is no "
        "diagnosis: studies set their thresholds between 20 % and 100 %, and a score moves "
        "from one test to the next by chance (see the split-half figure).");
}
