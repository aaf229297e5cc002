// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <optional>

namespace fs = std::filesystem;

void CAurisDlg::AddSoundMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_soundMenu = systemMenu->addMenu(QString());
    // Listed afresh each time the window menu opens, so that sets added meanwhile show up and a
    // menu with none is disabled.
    connect(systemMenu, &QMenu::aboutToShow, this, [this] { FillSoundMenu(); });
}

// The folders beside the sound folder (and the sound folder itself) that are recording sets,
// by name; the current one checked.
void CAurisDlg::FillSoundMenu() {
    m_soundMenu->clear();
    // The sets are a choice of one: the entries show radio marks.
    delete m_soundMenu->findChild<QActionGroup*>();
    auto* choiceOfOne = new QActionGroup(m_soundMenu);
    const std::optional<fs::path> current = m_soundFolder.Folder();
    const std::vector<fs::path> sets = m_soundFolder.SetsBeside();
    for (const fs::path& set : sets) {
        // A "&" in a folder's name is shown, not taken for a shortcut mark.
        QAction* entry = m_soundMenu->addAction(
            QString::fromStdString(set.filename().string()).replace(u'&', QStringLiteral("&&")));
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(set == *current);
        connect(entry, &QAction::triggered, this,
                [this, folder = set.string()] { ChooseSoundSet(folder); });
    }
    m_soundMenu->setEnabled(!sets.empty());
}

// Every following play, the quiz's and the drill's, uses the chosen folder; the choice is kept
// as the user's own setting (the trainer writes settings only here, for Keep progress and for
// Answer time). A set
// whose folder has gone or cannot be read since the menu listed it is not taken: the user is
// told which, and plays go on from the folder they came from.
void CAurisDlg::ChooseSoundSet(const std::string& folder) {
    const std::optional<fs::path> current = m_soundFolder.Folder();
    if (current && *current == fs::path(folder)) {
        return;
    }
    if (!m_soundFolder.SwitchTo(folder)) {
        ShowMessageBox(this, Message(MsgSoundNotSwitched) + u'\n' + QString::fromStdString(folder));
        return;
    }
    // A settings file that cannot be written costs only the choice's surviving a restart; the
    // user is told so, and where.
    if (!CSettingsStore::WriteUserValue(kWaveFolderValueName, m_soundFolder.Text())) {
        ShowMessageBox(this, Message(MsgSoundNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}
