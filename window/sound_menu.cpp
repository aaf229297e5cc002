// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "window/sound_set_list.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

void CAurisDlg::AddSoundMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_soundMenu = systemMenu->addMenu(QString());
    // Listed each time the window menu opens, so that sets added meanwhile show up and a menu
    // with none is disabled; only the folders changed since the last listing are looked into.
    connect(systemMenu, &QMenu::aboutToShow, this, [this] { FillSoundMenu(); });
}

namespace {

// As many sets as a menu shows whole on a small screen and opens at once with many folders
// beside the sound folder; the rest are a "More..." away.
constexpr std::size_t kMenuSetLimit = 20;

} // namespace

// The folders beside the sound folder (and the sound folder itself) that are recording sets,
// by name, the first few of them and the current one; the current one checked unless sets are
// mixed. With more sets, "More..." lists every one; with two or more, "Mix sets..." mixes them.
void CAurisDlg::FillSoundMenu() {
    m_soundMenu->clear();
    // The sets are a choice of one: the entries show radio marks.
    delete m_soundMenu->findChild<QActionGroup*>();
    auto* choiceOfOne = new QActionGroup(m_soundMenu);
    const std::optional<fs::path> current = m_soundFolder.Folder();
    CSoundFolder::SetListing listing = m_soundFolder.SetsBeside(kMenuSetLimit);
    std::vector<fs::path>& sets = listing.sets;
    if (current && listing.more && std::find(sets.begin(), sets.end(), *current) == sets.end()) {
        sets.insert(std::upper_bound(sets.begin(), sets.end(), *current), *current);
    }
    for (const fs::path& set : sets) {
        // A "&" in a folder's name is shown, not taken for a shortcut mark.
        QAction* entry = m_soundMenu->addAction(
            QString::fromStdString(set.filename().string()).replace(u'&', QStringLiteral("&&")));
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(set == *current && !m_mix.On());
        connect(entry, &QAction::triggered, this,
                [this, folder = set.string()] { ChooseSoundSet(folder); });
    }
    if (listing.more) {
        m_soundMenu->addSeparator();
        connect(m_soundMenu->addAction(tr("More...")), &QAction::triggered, this,
                [this] { ChooseFromSetList(); });
    }
    if (sets.size() >= 2) {
        AddMixEntry(choiceOfOne);
    }
    m_soundMenu->setEnabled(!sets.empty());
}

void CAurisDlg::ChooseFromSetList() {
    CSoundSetList list(m_soundFolder.SetsBeside(), m_soundFolder.Folder().value_or(fs::path()),
                       this);
    if (list.exec() == QDialog::Accepted && !list.Chosen().empty()) {
        ChooseSoundSet(list.Chosen().string());
    }
}

// Every following play, the quiz's and the drill's, uses the chosen folder, and sets are no
// longer mixed; the choice is kept as the user's own setting (the trainer also writes Keep
// progress, Vary loudness and Answer time). A set whose folder has gone or cannot be read since
// the menu listed it is not taken: the user is told which, and plays go on from the folder (or
// the mix) they came from.
void CAurisDlg::ChooseSoundSet(const std::string& folder) {
    const std::optional<fs::path> current = m_soundFolder.Folder();
    if (current && *current == fs::path(folder)) {
        EndMix();
        return;
    }
    if (!m_soundFolder.SwitchTo(folder)) {
        ShowMessageBox(this, Message(MsgSoundNotSwitched) + u'\n' + QString::fromStdString(folder));
        return;
    }
    EndMix();
    // A settings file that cannot be written costs only the choice's surviving a restart; the
    // user is told so, and where.
    if (!CSettingsStore::WriteUserValue(kWaveFolderValueName, m_soundFolder.Text())) {
        ShowMessageBox(this, Message(MsgSoundNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}
