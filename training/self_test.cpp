// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "training/assessment_noise.h"
#include "training/control_ids.h"
#include "ui/self_test_result_dlg.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// After the noise, this much quiet before the next question's tone.
constexpr std::chrono::milliseconds kGapAfterNoise{300};

} // namespace

// "Test yourself" in the window menu: 36 questions over every tone group at sub-step 1, each
// tone played once, no word or sound about an answer, and a noise between the questions. The
// menu entry during a test ends it, once the user confirms; so does Escape, at once.
void CAurisDlg::AddSelfTestMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_selfTestEntry = systemMenu->addAction(QString());
    connect(m_selfTestEntry, &QAction::triggered, this, [this] { OnSelfTestMenu(); });
}

void CAurisDlg::NameSelfTestMenu() {
    if (m_selfTestEntry != nullptr) {
        m_selfTestEntry->setText(tr("Test yourself"));
    }
}

void CAurisDlg::OnSelfTestMenu() {
    if (!SelfTestRunning()) {
        StartSelfTest();
        return;
    }
    if (AskToConfirm(this, tr("End the test now? It will not be scored."))) {
        EndSelfTest();
        m_statusEdit->setText(tr("The test was ended before its last question."));
    }
}

void CAurisDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && SelfTestRunning()) {
        EndSelfTest();
        m_statusEdit->setText(tr("The test was ended before its last question."));
        return;
    }
    CDialog::keyPressEvent(event);
}

// The quiz's question, its pause and its answer window end; the drill's cycle waits for the
// test's end.
void CAurisDlg::StartSelfTest() {
    m_pauseTimer.stop();
    m_answerTimer.stop();
    m_courseNextTimer.stop();
    m_session.CloseQuestionAndTestMode();
    SelfTestRun run;
    run.plan = AssessmentPlan(m_environment.draw);
    run.cycleWasRunning = m_cycleTimer.isActive();
    m_cycleTimer.stop();
    m_selfTest = std::move(run);
    m_progress.StartOwnSession();
    EnableOutsideSelfTest(false);
    AskSelfTestQuestion();
}

void CAurisDlg::AskSelfTestQuestion() {
    SelfTestRun& run = *m_selfTest;
    const int target = run.plan[run.asked];
    ++run.asked;
    m_statusEdit->setText(tr("Test yourself: question %1 of %2. Each tone plays once.")
                              .arg(run.asked)
                              .arg(run.plan.size()));
    // With a mix of sets, each question is played from one drawn for it.
    BeginQuestionSet();
    PlayTone(target);
    TargetPlayed();
    run.awaitingAnswer = true;
}

// One answer per question, kept with no word about it; the noise follows, then the next
// question, or after the last one the result.
void CAurisDlg::OnSelfTestAnswer(int toneIndex) {
    SelfTestRun& run = *m_selfTest;
    if (!run.awaitingAnswer) {
        return;
    }
    run.awaitingAnswer = false;
    const int target = run.plan[run.asked - 1];
    const std::int64_t reaction = ReactionMs();
    run.answers.push_back({target, toneIndex, reaction});
    // As in every other row, right means the very tone; the test's score gives the group its
    // credit.
    KeepRow({target, toneIndex, 1, toneIndex == target}, reaction, kAssessmentMode);
    if (run.asked < run.plan.size()) {
        PlaySelfTestNoise();
        m_selfTestTimer.start(m_environment.noiseWait(kAssessmentNoiseLength + kGapAfterNoise));
        return;
    }
    const AssessmentResult result = Assess(run.answers);
    EndSelfTest();
    SetStatus(MsgPressStartButton);
    ShowSelfTestResult(result);
}

void CAurisDlg::EndSelfTest() {
    m_selfTestTimer.stop();
    const bool cycleWasRunning = m_selfTest && m_selfTest->cycleWasRunning;
    m_selfTest.reset();
    m_progress.EndOwnSession();
    EnableOutsideSelfTest(true);
    if (cycleWasRunning) {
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
        m_noiseDir = std::make_unique<QTemporaryDir>();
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
