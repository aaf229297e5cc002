// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/test_presets/test_preset.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

// "Test yourself" in the window menu: a submenu with the short test first and an entry for each
// other preset of the presets' folder. A preset file that cannot be read is named, with its
// fault, in an entry of its own that does nothing, so that it is not lost in silence.
class CTestPresetsMenu : public QObject {
public:
    // `chosen` gets the id of the entry chosen: `kShortTest` for the short test.
    CTestPresetsMenu(QMenu& systemMenu, const std::filesystem::path& folder,
                     std::function<void(const std::string& id)> chosen, QObject* parent);

    static constexpr const char* kShortTest = "short";

    // Writes the entries' texts in the language installed.
    void Name();
    // Every preset read, the short test's included.
    const std::vector<pitchtest::TestPreset>& Presets() const { return m_presets; }
    // The preset of that id, or null.
    const pitchtest::TestPreset* Find(const std::string& id) const;
    // The submenu, for the tests that are no preset's.
    QMenu* Menu() const { return m_menu; }
    // A preset's title in the language installed.
    static QString TitleOf(const pitchtest::TestPreset& preset);

private:
    QMenu* m_menu = nullptr; // in the system menu, owned by it
    QAction* m_shortEntry = nullptr;
    std::vector<pitchtest::TestPreset> m_presets;
    std::vector<std::pair<QAction*, const pitchtest::TestPreset*>> m_entries;
    std::vector<std::string> m_problems;
    std::vector<QAction*> m_problemEntries;
};

// The folder of the presets that come with the trainer: where they are installed, or the source
// tree's when the trainer runs from its build folder.
std::filesystem::path ShippedTestPresetsFolder();
