// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/registers_menu.h"

#include "core/set_mix.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Keeps the choice of registers in m_choice: read from three settings values at construction,
// changed by clicks in the menu, and written back after each change. The ticks are drawn from
// m_choice, since Fill() rebuilds the entries as the menu opens; the click handlers therefore
// change m_choice and call Save() without touching the other entries.
constexpr std::string_view kOctavesValueName = "Octaves";
constexpr std::string_view kHoldOutOctaveValueName = "HoldOutOctave";
constexpr std::string_view kHoldOutSetValueName = "HoldOutSet";
// Room for a folder name typed into the settings by hand.
constexpr std::size_t kValueBufferSize = 4096;

// "Octave 3 (C3 to B3)": the octave by its number and its lowest and highest notes.
QString OctaveCaption(int octave) {
    // One arg() fills all three places, because it replaces every occurrence of the
    // lowest-numbered marker.
    return QCoreApplication::translate("CAurisDlg", "Octave %1 (C%1 to B%1)").arg(octave);
}

// The choice as the settings left it: anything that is no octave, or a held-out octave that is
// the catalogue's, is dropped; a held-out set is a plain folder name or none.
RegisterChoice ReadChoice() {
    RegisterChoice choice;
    CSettingsStore settings;
    if (!settings.OpenKey()) {
        // Without settings the choice stays as RegisterChoice constructs it; the same holds below
        // for a value that is missing or refused.
        return choice;
    }
    if (const auto text = settings.QueryValue(kOctavesValueName, kValueBufferSize)) {
        choice.octaves = SplitOctaves(*text);
    }
    if (const auto text = settings.QueryValue(kHoldOutOctaveValueName, kValueBufferSize)) {
        int octave = 0;
        // from_chars stops at the first character that is no digit, so the end is checked too:
        // "4x" parses as 4 but is refused for the "x" left over. An empty text or a number too
        // large for int comes back as an error.
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), octave);
        if (error == std::errc{} && end == text->data() + text->size() && IsOctave(octave) &&
            octave != kCatalogueOctave) {
            choice.heldOutOctave = octave;
        }
    }
    if (const auto text = settings.QueryValue(kHoldOutSetValueName, kValueBufferSize)) {
        if (IsPlainFolderName(*text)) {
            choice.heldOutSet = *text;
        }
    }
    return choice;
}

} // namespace

CRegistersMenu::CRegistersMenu(QMenu& systemMenu, Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_choice(ReadChoice()),
      m_menu(systemMenu.addMenu(QString())) {
    // Filled as it opens, so that the sets listed for a hold-out are those beside the set
    // being played now.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { Fill(); });
    // Gives the menu its entries before it first opens. This calls `setsBeside`, so that handler
    // must already work when the menu is constructed.
    Fill();
}

void CRegistersMenu::Name() {
    m_menu->setTitle(QCoreApplication::translate("CAurisDlg", "&Registers"));
    // The captions are translated as the entries are created, so a new language needs them built
    // again.
    Fill();
}

void CRegistersMenu::Fill() {
    m_menu->clear();
    // The hold-out submenus are children of the menu, which clear() leaves in place.
    for (QMenu* submenu : m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        // Otherwise each opening would leave two more unused submenus behind. findChildren returns
        // a list of its own, so deleting here does not disturb the loop.
        delete submenu;
    }
    QAction* catalogue =
        m_menu->addAction(QCoreApplication::translate("CAurisDlg", "The catalogue's octave only"));
    catalogue->setCheckable(true);
    // Ticked only if the list holds the catalogue's octave and nothing else; with a second octave
    // chosen, this entry is clear while both octaves' own entries are ticked.
    catalogue->setChecked(m_choice.octaves == std::vector<int>{kCatalogueOctave});
    // Connected to `triggered`, which setChecked does not emit, so filling the menu does not save
    // anything.
    connect(catalogue, &QAction::triggered, this, [this] { CatalogueOnly(); });
    m_menu->addSeparator();
    for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
        QAction* entry = m_menu->addAction(OctaveCaption(octave));
        entry->setCheckable(true);
        entry->setChecked(std::find(m_choice.octaves.begin(), m_choice.octaves.end(), octave) !=
                          m_choice.octaves.end());
        connect(entry, &QAction::triggered, this,
                [this, octave](bool on) { ToggleOctave(octave, on); });
    }
    m_menu->addSeparator();

    QMenu* octaves =
        m_menu->addMenu(QCoreApplication::translate("CAurisDlg", "Hold out an octave"));
    // The group lets one entry be ticked at a time. It is a child of the submenu and goes with it
    // at the next Fill().
    auto* oneOctave = new QActionGroup(octaves);
    QAction* none =
        octaves->addAction(QCoreApplication::translate("CAurisDlg", "No octave held out"));
    none->setCheckable(true);
    none->setActionGroup(oneOctave);
    none->setChecked(!m_choice.heldOutOctave);
    connect(none, &QAction::triggered, this, [this] { HoldOutOctave(std::nullopt); });
    for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
        if (octave == kCatalogueOctave) {
            // Not offered, in keeping with ReadChoice(), which drops the catalogue's octave as a
            // held-out one.
            continue;
        }
        QAction* entry = octaves->addAction(OctaveCaption(octave));
        entry->setCheckable(true);
        entry->setActionGroup(oneOctave);
        entry->setChecked(m_choice.heldOutOctave == octave);
        connect(entry, &QAction::triggered, this, [this, octave] { HoldOutOctave(octave); });
    }

    QMenu* sets = m_menu->addMenu(QCoreApplication::translate("CAurisDlg", "Hold out a timbre"));
    auto* oneSet = new QActionGroup(sets);
    QAction* noSet =
        sets->addAction(QCoreApplication::translate("CAurisDlg", "No timbre held out"));
    noSet->setCheckable(true);
    noSet->setActionGroup(oneSet);
    noSet->setChecked(m_choice.heldOutSet.empty());
    connect(noSet, &QAction::triggered, this, [this] { HoldOutSet({}); });
    for (const fs::path& set : m_handlers.setsBeside()) {
        const std::string name = set.filename().string();
        // A single & would mark a shortcut letter, so "A&B" is passed as "A&&B" to be shown as
        // "A&B". The comparison and the click handler use the name as it is on disk.
        QAction* entry =
            sets->addAction(QString::fromStdString(name).replace(u'&', QStringLiteral("&&")));
        entry->setCheckable(true);
        entry->setActionGroup(oneSet);
        // A held-out set that is not among those listed leaves the whole group unticked, yet it
        // stays in m_choice until another entry is clicked.
        entry->setChecked(m_choice.heldOutSet == name);
        connect(entry, &QAction::triggered, this, [this, name] { HoldOutSet(name); });
    }
}

// Unticking the last octave leaves the catalogue's, as "only" does.
void CRegistersMenu::ToggleOctave(int octave, bool on) {
    std::vector<int>& octaves = m_choice.octaves;
    // Removed first in both cases, so ticking cannot store an octave twice. The insertion keeps an
    // ascending list ascending: {3, 5} with 4 ticked becomes {3, 4, 5}.
    std::erase(octaves, octave);
    if (on) {
        octaves.insert(std::upper_bound(octaves.begin(), octaves.end(), octave), octave);
    }
    if (octaves.empty()) {
        // Unticking the catalogue's octave when it is the only one thus leaves the choice as it
        // was; its tick returns at the next Fill().
        octaves.push_back(kCatalogueOctave);
    }
    Save();
}

void CRegistersMenu::CatalogueOnly() {
    m_choice.octaves = {kCatalogueOctave};
    Save();
}

void CRegistersMenu::HoldOutOctave(std::optional<int> octave) {
    m_choice.heldOutOctave = octave;
    Save();
}

void CRegistersMenu::HoldOutSet(const std::string& name) {
    m_choice.heldOutSet = name;
    Save();
}

void CRegistersMenu::Save() {
    // The writes stop at the first failure, so the values before it are already stored and those
    // after it keep their old text. No held-out octave is written as an empty text, which
    // ReadChoice() reads back as none.
    const bool saved =
        CSettingsStore::WriteUserValue(kOctavesValueName, JoinOctaves(m_choice.octaves)) &&
        CSettingsStore::WriteUserValue(
            kHoldOutOctaveValueName,
            m_choice.heldOutOctave ? std::to_string(*m_choice.heldOutOctave) : std::string()) &&
        CSettingsStore::WriteUserValue(kHoldOutSetValueName, m_choice.heldOutSet);
    if (!saved) {
        m_handlers.notSaved();
    }
}
