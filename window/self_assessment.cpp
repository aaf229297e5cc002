// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "ui/assessment_result_dlg.h"
#include "window/assessment_noise.h"
#include "window/control_ids.h"
#include "window/test_presets_menu.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

// "Test yourself" in the window menu: the short test, 36 questions over every tone group at
// sub-step 1, and the presets' tests (test_yourself.cpp); each tone played once, no word or sound
// about an answer, and a noise between the questions. An entry of the menu during a test ends
// it, once the user confirms; so does Escape, at once.
void CAurisDlg::AddSelfTestMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    const std::filesystem::path folder = m_environment.testPresetFolder.empty()
                                             ? ShippedTestPresetsFolder()
                                             : m_environment.testPresetFolder;
    m_testPresets = new CTestPresetsMenu(
        *systemMenu, folder, [this](const std::string& id) { OnSelfTestMenu(id); }, this);
}

void CAurisDlg::NameSelfTestMenu() {
    if (m_testPresets != nullptr) {
        m_testPresets->Name();
    }
}

// Any entry of the submenu during a test offers to end it.
void CAurisDlg::OnSelfTestMenu(const std::string& id) {
    if (!m_session.AssessmentOn()) {
        if (id == CTestPresetsMenu::kShortTest) {
            Carry(m_session.StartAssessment(AssessmentPlan(m_environment.draw)));
        } else if (const pitchtest::TestPreset* preset = m_testPresets->Find(id)) {
            StartPresetTest(*preset);
        }
        return;
    }
    if (AskToConfirm(this, tr("End the test now? It will not be scored."))) {
        Carry(m_session.EndAssessment());
    }
}

void CAurisDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_session.AssessmentOn()) {
        Carry(m_session.EndAssessment());
        return;
    }
    CDialog::keyPressEvent(event);
}

// While a test runs its rows go to a session of their own, the controls outside it are off and
// the drill's cycle waits for its end.
void CAurisDlg::OnAssessmentRunning(bool running) {
    if (running) {
        m_cycleWaitsForTest = m_cycleTimer.isActive();
        m_cycleTimer.stop();
        m_progress.StartOwnSession();
        EnableOutsideSelfTest(false);
        return;
    }
    m_progress.EndOwnSession();
    EnableOutsideSelfTest(true);
    if (std::exchange(m_cycleWaitsForTest, false)) {
        RunCycleTurn();
    }
}

void CAurisDlg::ShowSelfTestResult(const AssessmentResult& result) {
    std::array<QString, kToneGroupCount> toneNames;
    for (int group = 0; group < kToneGroupCount; ++group) {
        toneNames[group] = TextRef(ToneName(m_language, group));
    }
    m_selfTestResult = new CSelfTestResultDlg(result, toneNames, m_progress.Keeping(), this);
    m_selfTestResult->setAttribute(Qt::WA_DeleteOnClose);
    m_selfTestResult->open();
}

// The noise is written once per run of the trainer, into a folder only this user can read; a
// noise that cannot be made is told once, and the test goes on with silence in its place.
void CAurisDlg::PlaySelfTestNoise() {
    if (m_noisePath.empty() && !m_noiseFailureShown) {
        m_noiseDir = std::make_unique<QTemporaryDir>(
            QString::fromStdString(NoiseFolderTemplate(QDir::tempPath().toStdString())));
        const std::string path =
            m_noiseDir->isValid() ? m_noiseDir->filePath(QStringLiteral("noise.wav")).toStdString()
                                  : std::string();
        if (!path.empty() && WriteAssessmentNoise(path)) {
            m_noisePath = path;
        } else {
            m_noiseFailureShown = true;
            ShowMessageBox(this, tr("The noise between the questions could not be made in the "
                                    "temporary folder %1; the test goes on without it.")
                                     .arg(m_noiseDir->path()));
        }
    }
    if (!m_noisePath.empty()) {
        PlayPath(m_noisePath);
    }
}

// Start (and N), the Test button and the interval drill have no part in a test.
void CAurisDlg::EnableOutsideSelfTest(bool enabled) {
    m_startButton->setEnabled(enabled);
    m_testButton->setEnabled(enabled);
    for (const int id : {kIdCycleButton, kIdAllFrequenciesButton, kIdIntervalCombo}) {
        if (QWidget* control = GetDlgItem(id)) {
            control->setEnabled(enabled);
        }
    }
}
