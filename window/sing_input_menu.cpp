// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sing_input_menu.h"

#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace sing_input {

namespace {

constexpr char kSingInputValueName[] = "SingInput";
constexpr std::size_t kSingInputBufferSize = 1024;

} // namespace

std::string Chosen() {
    CSettingsStore settings;
    // Settings that cannot be opened and a value that is absent both come out as empty, the
    // system's default.
    if (!settings.OpenKey()) {
        return {};
    }
    return settings.QueryValue(kSingInputValueName, kSingInputBufferSize).value_or("");
}

bool Choose(const std::string& device) {
    return CSettingsStore::WriteUserValue(kSingInputValueName, device);
}

void FillMenu(QMenu& menu, const std::vector<std::string>& devices, const std::string& chosen,
              const std::function<void(const std::string&)>& choose) {
    menu.clear();
    auto* group = new QActionGroup(&menu);
    const auto addEntry = [&](const QString& text, const std::string& device) {
        QAction* entry = menu.addAction(text);
        entry->setCheckable(true);
        // Ticking in code emits toggled but not triggered, so filling the menu never calls
        // `choose`. A chosen device missing from the list leaves every entry unticked.
        entry->setChecked(device == chosen);
        group->addAction(entry);
        // The entry outlives this call, so the callback and the name are captured by copy;
        // references would dangle by the time it is clicked.
        QObject::connect(entry, &QAction::triggered, &menu, [choose, device] { choose(device); });
    };
    // The empty name equals an empty `chosen`, which ticks this entry when no device was picked.
    addEntry(QCoreApplication::translate("CAurisDlg", "System default"), {});
    if (!devices.empty()) {
        menu.addSeparator();
    }
    for (const std::string& device : devices) {
        // A name's ampersands are shown, not taken for the entry's key.
        addEntry(QString::fromStdString(device).replace(u'&', QStringLiteral("&&")), device);
    }
}

} // namespace sing_input
