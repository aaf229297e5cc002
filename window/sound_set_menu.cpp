// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sound_set_menu.h"

#include "core/recording_files.h"
#include "platform/settings/settings_store.h"
#include "window/mix_sets_dlg.h"
#include "window/set_caption.h"
#include "window/sound_set_list.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// As many sets as a menu shows whole on a small screen and opens at once with many folders
// beside the sound folder; the rest are a "More..." away.
constexpr std::size_t kMenuSetLimit = 20;

// The folder names of the mixed sets, joined as JoinSetNames does; empty when not mixing.
constexpr std::string_view kMixSetsValueName = "MixSets";
// Room for a list of sets typed into the settings by hand.
constexpr std::size_t kMixSetsBufferSize = 32768;

} // namespace

CSoundSetMenu::CSoundSetMenu(QWidget& window, std::function<int(int)> draw, Handlers handlers)
    : QObject(&window), m_window(window), m_handlers(std::move(handlers)), m_mix(draw),
      m_draw(std::move(draw)) {}

void CSoundSetMenu::AddTo(QMenu& systemMenu) {
    m_menu = systemMenu.addMenu(QString());
    // Listed each time the window menu opens, so that sets added meanwhile show up and a menu
    // with none is disabled; only the folders changed since the last listing are looked into.
    connect(&systemMenu, &QMenu::aboutToShow, this, [this] { Fill(); });
}

void CSoundSetMenu::SetTitle(const QString& title) {
    if (m_menu != nullptr) {
        m_menu->setTitle(title);
    }
}

void CSoundSetMenu::UseSetting(const std::string& folder) {
    m_current = CSoundFolder(folder);
}

// The settings are not rewritten: a set mended by the next run is mixed again.
void CSoundSetMenu::ReadMix() {
    const std::optional<fs::path> current = m_current.Folder();
    CSettingsStore settings;
    if (!current || !settings.OpenKey()) {
        return;
    }
    if (const std::optional<std::string> text =
            settings.QueryValue(kMixSetsValueName, kMixSetsBufferSize)) {
        m_mix.Use(RememberedSets(*current, *text));
    }
}

// With the catalogue's octave alone, no set's folders are looked into for octaves: the draw is
// the mix's as it always was.
void CSoundSetMenu::BeginQuestion(const RegisterChoice& choice, DrawFor purpose) {
    const bool octavesChosen = choice.octaves != std::vector<int>{kCatalogueOctave} ||
                               (choice.heldOutOctave && purpose == DrawFor::Assessment);
    const auto withOctaves = [&](const fs::path& folder) {
        return SetOctaves{folder,
                          octavesChosen ? OctavesHeld(folder) : std::vector<int>{kCatalogueOctave}};
    };
    std::vector<SetOctaves> sets;
    if (m_mix.On()) {
        for (const fs::path& set : m_mix.Sets()) {
            sets.push_back(withOctaves(set));
        }
    } else {
        sets.push_back(withOctaves(fs::path(m_current.Text())));
    }
    std::optional<SetOctaves> heldOutSet;
    const std::optional<fs::path> current = m_current.Folder();
    if (purpose == DrawFor::Assessment && current && IsPlainFolderName(choice.heldOutSet)) {
        const fs::path folder = current->parent_path() / choice.heldOutSet;
        if (HoldsEveryRecording(folder)) {
            heldOutSet = withOctaves(folder);
        }
    }
    const QuestionRegister drawn = DrawRegister(sets, heldOutSet, choice, purpose, m_draw);
    m_questionOctave = drawn.octave;
    m_questionFamily = FamilyOf(drawn.set);
    if (m_mix.On() || heldOutSet || drawn.set != fs::path(m_current.Text())) {
        m_questionSet.emplace(drawn.set.string());
    } else {
        m_questionSet.reset();
    }
}

const CSoundFolder& CSoundSetMenu::QuestionSet() const {
    return m_questionSet ? *m_questionSet : m_current;
}

// The folders beside the sound folder (and the sound folder itself) that are recording sets,
// by name, the first few of them and the current one; the current one checked unless sets are
// mixed.
void CSoundSetMenu::Fill() {
    m_menu->clear();
    // The sets are a choice of one: the entries show radio marks.
    delete m_menu->findChild<QActionGroup*>();
    auto* choiceOfOne = new QActionGroup(m_menu);
    const std::optional<fs::path> current = m_current.Folder();
    CSoundFolder::SetListing listing = m_current.SetsBeside(kMenuSetLimit);
    std::vector<fs::path>& sets = listing.sets;
    if (current && listing.more && std::find(sets.begin(), sets.end(), *current) == sets.end()) {
        sets.insert(std::upper_bound(sets.begin(), sets.end(), *current), *current);
    }
    for (const fs::path& set : sets) {
        QAction* entry = m_menu->addAction(SetCaptionWithMarks(set));
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(set == *current && !m_mix.On());
        connect(entry, &QAction::triggered, this,
                [this, folder = set.string()] { Choose(folder); });
    }
    if (listing.more) {
        m_menu->addSeparator();
        connect(m_menu->addAction(QCoreApplication::translate("CAurisDlg", "More...")),
                &QAction::triggered, this, [this] { ChooseFromList(); });
    }
    if (sets.size() >= 2) {
        AddMixEntry(*choiceOfOne);
    }
    m_menu->setEnabled(!sets.empty());
}

void CSoundSetMenu::ChooseFromList() {
    CSoundSetList list(m_current.SetsBeside(), m_current.Folder().value_or(fs::path()), &m_window);
    if (list.exec() == QDialog::Accepted && !list.Chosen().empty()) {
        Choose(list.Chosen().string());
    }
}

// Every following play, the quiz's and the drill's, uses the chosen folder, and sets are no
// longer mixed; the choice is kept as the user's own setting. A set whose folder has gone or
// cannot be read since the menu listed it is not taken: the user is told which, and plays go on
// from the folder (or the mix) they came from.
void CSoundSetMenu::Choose(const std::string& folder) {
    const std::optional<fs::path> current = m_current.Folder();
    if (current && *current == fs::path(folder)) {
        EndMix();
        return;
    }
    if (!m_current.SwitchTo(folder)) {
        m_handlers.tell(m_handlers.notSwitchedText() + u'\n' + QString::fromStdString(folder));
        return;
    }
    EndMix();
    // A settings file that cannot be written costs only the choice's surviving a restart; the
    // user is told so, and where.
    if (!CSettingsStore::WriteUserValue(kWaveFolderValueName, m_current.Text())) {
        m_handlers.tell(m_handlers.notSavedText() + u'\n' +
                        QString::fromStdString(CSettingsStore::UserFileName()));
    }
}

// "Mix sets..." at the end of the Sound menu, in its choice of one: checked while mixing, so
// that no single set shows a mark then.
void CSoundSetMenu::AddMixEntry(QActionGroup& choiceOfOne) {
    m_menu->addSeparator();
    QAction* entry = m_menu->addAction(QCoreApplication::translate("CAurisDlg", "Mix sets..."));
    entry->setCheckable(true);
    entry->setActionGroup(&choiceOfOne);
    entry->setChecked(m_mix.On());
    connect(entry, &QAction::triggered, this, [this] { ChooseMix(); });
}

// Two sets or more ticked make the mix, from the next play on; one alone is chosen as the menu
// chooses a set; none ends the mix. A ticked set that cannot be played from since the list was
// made is not taken: the user is told which, and the mix stays as it was.
void CSoundSetMenu::ChooseMix() {
    CMixSetsDlg dialog(m_current.SetsBeside(), m_mix.Sets(), &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::vector<fs::path> chosen = dialog.Chosen();
    if (chosen.size() < 2) {
        if (chosen.empty()) {
            EndMix();
        } else {
            Choose(chosen.front().string());
        }
        return;
    }
    for (const fs::path& set : chosen) {
        if (!HoldsEveryRecording(set)) {
            m_handlers.tell(m_handlers.notSwitchedText() + u'\n' +
                            QString::fromStdString(set.string()));
            return;
        }
    }
    // The open question keeps its set: the mix applies from the next one.
    m_mix.Use(chosen);
    SaveMix();
}

// Back to the one set being played, for the following plays and runs.
void CSoundSetMenu::EndMix() {
    if (!m_mix.On()) {
        return;
    }
    m_mix.TurnOff();
    SaveMix();
}

// A settings file that cannot be written costs only the mix's surviving a restart; the user is
// told so, and where.
void CSoundSetMenu::SaveMix() {
    if (!CSettingsStore::WriteUserValue(kMixSetsValueName, JoinSetNames(m_mix.Names()))) {
        m_handlers.tell(m_handlers.notSavedText() + u'\n' +
                        QString::fromStdString(CSettingsStore::UserFileName()));
    }
}
