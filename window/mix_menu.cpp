// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "window/mix_sets_dlg.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace fs = std::filesystem;

namespace {

// The folder names of the mixed sets, joined as JoinSetNames does; empty when not mixing.
constexpr std::string_view kMixSetsValueName = "MixSets";
// Room for a list of sets typed into the settings by hand.
constexpr std::size_t kMixSetsBufferSize = 32768;

} // namespace

// "Mix sets..." at the end of the Sound menu, in its choice of one: checked while mixing, so
// that no single set shows a mark then.
void CAurisDlg::AddMixEntry(QActionGroup* choiceOfOne) {
    m_soundMenu->addSeparator();
    QAction* entry = m_soundMenu->addAction(tr("Mix sets..."));
    entry->setCheckable(true);
    entry->setActionGroup(choiceOfOne);
    entry->setChecked(m_mix.On());
    connect(entry, &QAction::triggered, this, [this] { ChooseMixSets(); });
}

// The mix the settings remember, of the sets beside the one being played. Names that are not
// plain folder names are never looked up; a set that no longer holds every recording is left
// out, and with fewer than two left there is no mix. The settings are not rewritten: a set
// mended by the next run is mixed again.
void CAurisDlg::ReadMixSets() {
    const std::optional<fs::path> current = m_soundFolder.Folder();
    CSettingsStore settings;
    if (!current || !settings.OpenKey()) {
        return;
    }
    if (const std::optional<std::string> text =
            settings.QueryValue(kMixSetsValueName, kMixSetsBufferSize)) {
        m_mix.Use(RememberedSets(*current, *text));
    }
}

// Two sets or more ticked make the mix, from the next play on; one alone is chosen as the menu
// chooses a set; none ends the mix. A ticked set that cannot be played from since the list was
// made is not taken: the user is told which, and the mix stays as it was.
void CAurisDlg::ChooseMixSets() {
    CMixSetsDlg dialog(m_soundFolder.SetsBeside(), m_mix.Sets(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::vector<fs::path> chosen = dialog.Chosen();
    if (chosen.size() < 2) {
        if (chosen.empty()) {
            EndMix();
        } else {
            ChooseSoundSet(chosen.front().string());
        }
        return;
    }
    for (const fs::path& set : chosen) {
        if (!HoldsEveryRecording(set)) {
            ShowMessageBox(this, Message(MsgSoundNotSwitched) + u'\n' +
                                     QString::fromStdString(set.string()));
            return;
        }
    }
    // The open question keeps its set: the mix applies from the next one.
    m_mix.Use(chosen);
    SaveMix();
}

// Back to the one set being played, for the following plays and runs.
void CAurisDlg::EndMix() {
    if (!m_mix.On()) {
        return;
    }
    m_mix.TurnOff();
    SaveMix();
}

// A settings file that cannot be written costs only the mix's surviving a restart; the user is
// told so, and where.
void CAurisDlg::SaveMix() {
    if (!CSettingsStore::WriteUserValue(kMixSetsValueName, JoinSetNames(m_mix.Names()))) {
        ShowMessageBox(this, Message(MsgSoundNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}

void CAurisDlg::BeginQuestionSet() {
    if (const std::optional<fs::path> set = m_mix.Draw()) {
        m_questionSet.emplace(set->string());
    } else {
        m_questionSet.reset();
    }
}

const CSoundFolder& CAurisDlg::QuestionSet() const {
    return m_questionSet ? *m_questionSet : m_soundFolder;
}
