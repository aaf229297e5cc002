// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"
#include "core/progress/statistics.h"
#include "core/progress/trial_log.h"
#include "core/test_presets/test_preset.h"
#include "ui/preset_history.h"

#include <QDialog>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class CConfusionMap;
class CSungFigures;
class QChart;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The progress window: for a chosen period and optionally one recording set, octave and timbre,
// the figures of each tone group, the confusion heat map, the histogram of errors in sub-steps
// and the daily first-answer accuracy and median reaction time, the accuracy by octave and by
// timbre, the results of "Test yourself" over time and on what is held out of training beside
// the rest, with export and import of the log as CSV.
// Everything is computed by the log's aggregate queries each time the choice changes. An import
// runs on a thread and a connection of its own, with a progress bar and Cancel, while the window
// goes on answering; closing the window cancels it.
//
// Below them the sung answers: by named tone and day by day (ui/sing_figures.h).
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum class FileChoice { Export, Import };
    struct Options {
        std::optional<std::int64_t> session;            // this run's session, when it has one
        std::array<QString, kToneGroupCount> toneNames; // in the current language
        QString course; // the guided course's level, shown when not empty
        // The moment that "today" is counted from, UTC milliseconds; the clock by default.
        std::function<std::int64_t()> now;
        // Asks for a CSV file to write or read; empty when the user cancels. A file dialog by
        // default.
        std::function<QString(QWidget*, FileChoice)> chooseFile;
        // The octave and set kept out of training, for the transfer figure.
        progress::HeldOut heldOut;
        // The presets of "Test yourself" whose completed runs are charted, each with its title
        // in the current language.
        struct ChartedPreset {
            pitchtest::TestPreset preset;
            QString title;
        };
        std::vector<ChartedPreset> presets;
    };

    CProgressDlg(progress::TrialLog& log, Options options, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    progress::Filter CurrentFilter() const;
    const progress::Statistics& ShownStatistics() const { return m_statistics; }
    const std::vector<KeptAssessment>& ShownAssessments() const { return m_assessments; }
    const std::vector<KeptPresetTest>& ShownPresetTests() const { return m_presetTests; }
    const progress::RegisterStatistics& ShownRegisters() const { return m_registerStatistics; }
    const progress::SingStatistics& ShownSinging() const { return m_singing; }

    // Queries the log again for the current choice and fills every part; false (with the
    // cause shown in the window) when the log could not be read.
    bool Refresh();

    void done(int result) override;

private:
    void FillSets();
    void FillRegisters();
    void FillSinging();
    void FillTable();
    void FillHistogram();
    void FillDays();
    void ShowStatus(const QString& text, bool failure);
    void FillAssessments();
    void OnExport();
    void OnImport();
    void ShowImportProgress(std::int64_t done, std::int64_t total);
    void ImportEnded(const progress::Result<progress::ImportCount>& imported,
                     const progress::ImportCount& added, const QString& path);
    void StopImport();

    progress::TrialLog& m_log;
    Options m_options;
    progress::Statistics m_statistics;

    QComboBox* m_period;
    QComboBox* m_set;
    QComboBox* m_octave;
    QComboBox* m_timbre;
    progress::RegisterStatistics m_registerStatistics;
    QTableWidget* m_registerTable;
    QChart* m_transfer;
    progress::SingStatistics m_singing;
    CSungFigures* m_sung;
    QTableWidget* m_table;
    CConfusionMap* m_confusion;
    QChart* m_histogram;
    QChart* m_days;
    std::vector<KeptAssessment> m_assessments;
    std::vector<KeptPresetTest> m_presetTests;
    QChart* m_tests;
    QLabel* m_status;
    QPushButton* m_export;
    QPushButton* m_import;
    QProgressBar* m_importProgress;
    QPushButton* m_cancelImport;
    std::atomic<bool> m_importCancelled{false};
    std::thread m_importer;
};

// The text of a log failure for a message box: the file and the cause, in the current
// language.
QString ProgressFailureText(const progress::LogError& error);
