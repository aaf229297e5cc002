// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/test_presets_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <system_error>

namespace {

// The texts of the shipped presets, for the translation.
[[maybe_unused]] constexpr const char* kShippedTexts[] = {
    QT_TRANSLATE_NOOP("TestPresets", "Pitch naming, 40 tones"),
    QT_TRANSLATE_NOOP("TestPresets", "Pitch naming with loudness and reaction time, 108 trials"),
    QT_TRANSLATE_NOOP("TestPresets", "absolute pitch, mean"),
    QT_TRANSLATE_NOOP("TestPresets", "others, mean"),
};

} // namespace

CTestPresetsMenu::CTestPresetsMenu(QMenu& systemMenu, const std::filesystem::path& folder,
                                   std::function<void(const std::string& id)> chosen,
                                   QObject* parent)
    : QObject(parent) {
    // Runs before any entry is made, because the entries take their ids and titles from m_presets
    // and the faults from m_problems.
    m_presets = pitchtest::LoadPresets(folder, m_problems);
    m_menu = systemMenu.addMenu(QString());
    m_shortEntry = m_menu->addAction(QString());
    // The lambda keeps its own copy of the callback, since the constructor's parameter is gone by
    // the time an entry is triggered.
    connect(m_shortEntry, &QAction::triggered, this, [chosen] { chosen(kShortTest); });
    for (const pitchtest::TestPreset& preset : m_presets) {
        // A preset with the id "short" already has the fixed first entry, which is there even when
        // the folder holds no such preset.
        if (preset.id == kShortTest) {
            continue;
        }
        QAction* entry = m_menu->addAction(QString());
        connect(entry, &QAction::triggered, this, [chosen, id = preset.id] { chosen(id); });
        // This points into m_presets, so that vector must not grow, shrink or be reassigned while
        // the entries exist: Name reads the titles through these pointers.
        m_entries.emplace_back(entry, &preset);
    }
    if (!m_problems.empty()) {
        m_menu->addSeparator();
    }
    // One entry for each problem, in the same order, so that Name can pair the two vectors by
    // index.
    for (std::size_t at = 0; at < m_problems.size(); ++at) {
        QAction* entry = m_menu->addAction(QString());
        entry->setEnabled(false);
        m_problemEntries.push_back(entry);
    }
    // Until this call all the texts are empty. Name touches only texts, so it can run again after
    // a change of language without rebuilding the menu.
    Name();
}

void CTestPresetsMenu::Name() {
    m_menu->setTitle(QCoreApplication::translate("CAurisDlg", "Test yourself"));
    m_shortEntry->setText(QCoreApplication::translate("CAurisDlg", "Short test, 36 tones"));
    for (const auto& [entry, preset] : m_entries) {
        entry->setText(TitleOf(*preset));
    }
    for (std::size_t at = 0; at < m_problemEntries.size(); ++at) {
        m_problemEntries[at]->setText(QCoreApplication::translate("CAurisDlg", "Not read: %1")
                                          .arg(QString::fromStdString(m_problems[at])));
    }
}

// Compares ids in loading order, so the first of two equal ids wins. The pointer leads into
// m_presets and lasts no longer than this object.
const pitchtest::TestPreset* CTestPresetsMenu::Find(const std::string& id) const {
    for (const pitchtest::TestPreset& preset : m_presets) {
        if (preset.id == id) {
            return &preset;
        }
    }
    return nullptr;
}

// The title itself is the translation key. One with no translation, such as a title from a user's
// own preset, comes back unchanged.
QString CTestPresetsMenu::TitleOf(const pitchtest::TestPreset& preset) {
    return QCoreApplication::translate("TestPresets", preset.title.c_str());
}

std::filesystem::path ShippedTestPresetsFolder() {
    const std::filesystem::path installed(AUDELO_INSTALLED_TEST_PRESETS);
    std::error_code error;
    // With the error code, a missing or unreadable path gives false instead of an exception, and
    // the source tree's folder is taken.
    if (std::filesystem::is_directory(installed, error)) {
        return installed;
    }
    return std::filesystem::path(AUDELO_SOURCE_TEST_PRESETS);
}
