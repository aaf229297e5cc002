// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/test_report_content.h"

#include <QDialog>
#include <QString>

#include <functional>

class QChartView;
class QTableWidget;

// The result of a preset's run: its figures for the whole test and for each part, timbre,
// octave and level it varies, its split-half reliability, and the literature's reference figures
// beside them as reference lines and rows. "Save report..." writes it all as a PDF file.
class CTestReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTestReportDlg(TestReportContent content, QWidget* parent = nullptr);

    const TestReportContent& Content() const { return m_content; }
    // The figures' table and the split-half figure as shown.
    const QTableWidget& Figures() const { return *m_figures; }
    QString SplitHalfShown() const;

    // Writes the report as a PDF to `path`; false with the cause told in a box when it cannot.
    bool SaveReport(const QString& path);

    // Where "Save report..." writes: the file the user chose, or empty when none was. Tests
    // replace the file dialog; an empty chooser restores it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void SetFileChooser(FileChooser chooser);

private:
    void OnSave();

    TestReportContent m_content;
    QTableWidget* m_figures = nullptr;
    QChartView* m_chart = nullptr;
    QString m_splitHalf;
};
