// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A recording set is a folder that holds every file the trainer plays.
bool HoldsEveryRecording(const fs::path& folder, const std::vector<std::string_view>& names) {
    std::error_code error;
    return std::all_of(names.begin(), names.end(), [&](std::string_view name) {
        return fs::is_regular_file(folder / name, error);
    });
}

// The wave folder without a trailing separator, or nothing when it is not an absolute path (a
// relative one would now be read against the folder itself, the current directory).
std::optional<fs::path> FolderOf(const std::string& waveFolder) {
    fs::path folder = fs::path(waveFolder).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (!folder.is_absolute() || folder == folder.root_path()) {
        return std::nullopt;
    }
    return folder;
}

} // namespace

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

// The folders beside the wave folder (and the wave folder itself) that are recording sets, by
// name; the current one checked.
void CAurisDlg::FillSoundMenu() {
    m_soundMenu->clear();
    // The sets are a choice of one: the entries show radio marks.
    delete m_soundMenu->findChild<QActionGroup*>();
    auto* choiceOfOne = new QActionGroup(m_soundMenu);
    const std::optional<fs::path> current = FolderOf(m_waveFolder);
    std::vector<fs::path> sets;
    if (current) {
        std::vector<std::string_view> names = IntervalFileNames();
        names.insert(names.end(), m_fileNames.begin(), m_fileNames.end());
        std::error_code error;
        for (fs::directory_iterator it(current->parent_path(), error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_directory(error) && HoldsEveryRecording(it->path(), names)) {
                sets.push_back(it->path());
            }
        }
        std::sort(sets.begin(), sets.end());
    }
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

// Every following play, and the drill's plays by bare name, use the chosen folder; the choice is
// kept as the user's own setting. This is the only place the trainer writes its settings.
void CAurisDlg::ChooseSoundSet(const std::string& folder) {
    const std::optional<fs::path> current = FolderOf(m_waveFolder);
    if (current && *current == fs::path(folder)) {
        return;
    }
    m_waveFolder = folder;
    std::error_code ignored;
    fs::current_path(m_waveFolder, ignored);
    // A settings file that cannot be written costs only the choice's surviving a restart; the
    // user is told so, and where.
    if (!CSettingsStore::WriteUserValue(kWaveFolderValueName, m_waveFolder)) {
        ShowMessageBox(this, Message(MsgSoundNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}
