// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "core/recording_files.h"
#include "core/test_presets/test_report.h"
#include "platform/dialog/message_box.h"
#include "ui/test_report_dlg.h"
#include "window/sound_set_menu.h"
#include "window/test_presets_menu.h"

#include <QDateTime>
#include <QLineEdit>

#include <algorithm>

#include <climits>
#include <set>
#include <utility>

// A preset's test plays each trial in its own set, octave and level: the sets are looked for
// beside the one being played. A set or octave that is not there is told before the test
// begins, so that no trial fails halfway through.
void CAurisDlg::StartPresetTest(const pitchtest::TestPreset& preset) {
    const auto seed = static_cast<std::uint64_t>(m_environment.draw(INT_MAX));
    std::vector<pitchtest::PlannedTrial> plan = pitchtest::PlanTest(preset, seed);
    std::set<std::pair<std::string, int>> checked;
    for (const pitchtest::PlannedTrial& trial : plan) {
        if (!checked.emplace(trial.set, trial.octave).second) {
            continue;
        }
        const std::optional<std::filesystem::path> folder = SetBeside(trial.set);
        if (!folder) {
            ShowMessageBox(this, tr("This test plays the set \"%1\", which is not among the sets "
                                    "beside the one being played (%2).")
                                     .arg(QString::fromStdString(trial.set),
                                          QString::fromStdString(m_soundSets->Current().Text())));
            return;
        }
        if (!HoldsOctave(*folder, trial.octave)) {
            ShowMessageBox(this, tr("This test plays octave %1 of the set \"%2\", but %3 does not "
                                    "hold every tone of that octave.")
                                     .arg(trial.octave)
                                     .arg(QString::fromStdString(trial.set),
                                          QString::fromStdString(
                                              OctaveFolder(*folder, trial.octave).string())));
            return;
        }
    }
    Carry(m_session.StartPresetTest(preset, std::move(plan)));
}

std::optional<std::filesystem::path> CAurisDlg::SetBeside(const std::string& name) const {
    for (const std::filesystem::path& set : m_soundSets->SetsBeside()) {
        if (set.filename() == name) {
            return set;
        }
    }
    return std::nullopt;
}

// At the trial's level: its gain in decibels, whatever the loudness menu says, since the level
// is part of what the test measures.
void CAurisDlg::PlayPlannedTone(const pitchtest::PlannedTrial& trial) {
    m_targetSounding = false;
    const std::optional<std::filesystem::path> folder = SetBeside(trial.set);
    const std::filesystem::path path =
        folder ? *folder / OctaveFileName(trial.octave, trial.tone) : std::filesystem::path();
    PlayPath(path.string(), WaitForRows(), trial.levelDb);
}

// The row names the preset and where its tone played: the set, its family, the octave and, when
// the preset varies it, the level.
std::optional<CProgressRecorder::Ticket> CAurisDlg::KeepPresetRow(const session::KeepRow& row,
                                                                  std::int64_t answeredMs) {
    const pitchtest::PlannedTrial& trial = *row.planned;
    const std::optional<std::filesystem::path> folder = SetBeside(trial.set);
    const pitchtest::TestPreset* preset = m_testPresets->Find(row.preset);
    const bool levelVaries =
        preset != nullptr &&
        std::any_of(preset->parts.begin(), preset->parts.end(),
                    [](const pitchtest::PresetPart& part) { return part.levelsDb.size() > 1; });
    return m_progress.Record(row.answer, trial.set, answeredMs, row.reactionMs, row.mode,
                             row.answerWindowMs, trial.octave, folder ? FamilyOf(*folder) : "",
                             std::nullopt, row.preset,
                             levelVaries ? std::optional<double>(trial.levelDb) : std::nullopt);
}

void CAurisDlg::ShowPresetResult(const session::ShowPresetResult& shown) {
    const pitchtest::TestPreset* preset = m_testPresets->Find(shown.preset);
    if (preset == nullptr) {
        return;
    }
    TestReportContent content;
    content.preset = *preset;
    content.title = CTestPresetsMenu::TitleOf(*preset);
    content.taken = QDateTime::currentDateTime();
    for (const pitchtest::PresetPart& part : preset->parts) {
        const QString set = QString::fromStdString(part.set);
        if (!content.sets.contains(set)) {
            content.sets << set;
        }
    }
    content.report = pitchtest::ScoreTest(*preset, shown.answers);
    content.locale = WindowLocale();
    content.kept = m_progress.Keeping() && !m_progress.GivenUp();
    m_testReport = new CTestReportDlg(std::move(content), this);
    m_testReport->setAttribute(Qt::WA_DeleteOnClose);
    m_testReport->open();
}
