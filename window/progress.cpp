// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "ui/progress_dlg.h"
#include "window/course_menu_entries.h"
#include "window/sound_set_menu.h"
#include "window/test_presets_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <chrono>

std::int64_t CAurisDlg::UtcNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The question's tone has just been asked to play: the next answers count from when it is heard.
void CAurisDlg::TargetPlayed() {
    m_targetSounding = true;
    m_targetPlayed = std::chrono::steady_clock::now();
    m_targetHeard.reset();
}

// The reaction time keeps counting from the sound heard so far (or asked for): a sound played
// after this does not move it.
void CAurisDlg::HoldReactionStart() {
    if (m_targetSounding) {
        if (const auto heard = m_playThread.SoundStartTime()) {
            m_targetHeard = heard;
        }
        m_targetSounding = false;
    }
}

// The reaction time runs from the moment the question's tone reached the output (when the
// output can tell, else from when it was asked to play) to the answer.
std::int64_t CAurisDlg::ReactionMs(std::chrono::steady_clock::time_point answered) {
    if (m_targetSounding) {
        if (const auto heard = m_playThread.SoundStartTime()) {
            m_targetHeard = heard;
        }
    }
    const auto from = m_targetHeard.value_or(m_targetPlayed);
    return std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(answered - from).count());
}

// The next question's tone waits for the row to be on the disk (PlayTone).
std::optional<CProgressRecorder::Ticket> CAurisDlg::KeepRow(const session::KeepRow& row,
                                                            std::int64_t answeredMs) {
    if (row.planned) {
        return KeepPresetRow(row, answeredMs);
    }
    const CSoundFolder& question = m_soundSets->QuestionSet();
    const std::optional<std::filesystem::path> folder = question.Folder();
    const std::string set = folder ? folder->filename().string() : question.Text();
    return m_progress.Record(row.answer, set.empty() ? std::string("-") : set, answeredMs,
                             row.reactionMs, row.mode, row.answerWindowMs,
                             m_soundSets->QuestionOctave(), m_soundSets->QuestionFamily());
}

// A failing log is told once, by the first row that failed; the rows after it fail quietly.
void CAurisDlg::OnRowsWritten() {
    for (const CProgressRecorder::Written& written : m_progress.TakeWritten()) {
        if (m_sungRowsOnTheirWay.erase(written.ticket) != 0) {
            if (written.failure) {
                ShowMessageBox(this, ProgressFailureText(*written.failure));
            }
            continue;
        }
        const auto found = m_rowsOnTheirWay.find(written.ticket);
        if (found == m_rowsOnTheirWay.end()) {
            continue;
        }
        const RowOnItsWay row = found->second;
        m_rowsOnTheirWay.erase(found);
        if (written.failure) {
            ShowMessageBox(this, ProgressFailureText(*written.failure));
        }
        if (written.kept && row.row.mode == progress::TrialMode::Course && CourseBeingRead()) {
            ++m_courseRowsWhileReading;
        }
        Carry(m_session.RowSettled(row.row, written.kept, row.timeMs));
        // The course's first kept answer fixes where it started.
        if (m_session.CourseOn() && m_courseEntries != nullptr) {
            m_courseEntries->SetStartChoosable(!CourseBeingRead() && !m_session.Course().HasRows());
        }
        if (row.row.mode == progress::TrialMode::Course) {
            ShowCourseStanding();
        }
    }
}

void CAurisDlg::SettleRows() {
    m_progress.Flush(std::chrono::steady_clock::now() + kRowPatience);
    OnRowsWritten();
}

std::function<void()> CAurisDlg::WaitForRows() const {
    return m_progress.WaitForRowsTaken(kRowPatience);
}

void CAurisDlg::OnForgetProgress() {
    if (!AskToConfirm(this, tr("Delete every answer kept in the progress log %1?")
                                .arg(QString::fromStdString(m_progress.Path())))) {
        return;
    }
    SettleRows();
    auto log = m_progress.Log();
    progress::Status forgotten = log ? log.value()->Forget() : progress::Status(log.error());
    if (!forgotten) {
        ShowMessageBox(this, ProgressFailureText(forgotten.error()));
    }
    ReloadCourse();
}

void CAurisDlg::OnProgressWindow() {
    SettleRows();
    auto log = m_progress.Log();
    if (!log) {
        ShowMessageBox(this, ProgressFailureText(log.error()));
        return;
    }
    CProgressDlg::Options options;
    options.session = m_progress.Session();
    for (int group = 0; group < kToneGroupCount; ++group) {
        options.toneNames[group] = TextRef(ToneName(m_language, group));
    }
    if (m_session.CourseOn()) {
        options.course = CourseLevelText() + u' ' + CourseStandingText();
    }
    const RegisterChoice registers = Registers();
    options.heldOut.octave = registers.heldOutOctave;
    if (m_testPresets != nullptr) {
        for (const pitchtest::TestPreset& preset : m_testPresets->Presets()) {
            if (preset.id != CTestPresetsMenu::kShortTest) {
                options.presets.push_back({preset, CTestPresetsMenu::TitleOf(preset)});
            }
        }
    }
    if (!registers.heldOutSet.empty()) {
        options.heldOut.set = registers.heldOutSet;
    }
    CProgressDlg window(*log.value(), std::move(options), this);
    window.exec();
    // An import may have brought course answers.
    ReloadCourse();
}
