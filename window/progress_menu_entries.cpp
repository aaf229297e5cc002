// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/progress_menu_entries.h"

#include "platform/settings/settings_store.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// Adds three entries to the given system menu and ties them to callbacks supplied by the owner.
// The tick is read from the settings once, at construction; a later toggle goes to the owner first
// and to the settings second. The entries are created without text, and Name() fills it in, so it
// can run again when the language changes.
constexpr std::string_view kProgressValueName = "Progress";
constexpr std::size_t kProgressValueBufferSize = 16;

} // namespace

// Keeping is the default: settings that cannot be opened, a missing value and any text but exactly
// "off" give true, so "Off" or "0" still keeps.
bool CProgressMenuEntries::KeepingSetting() {
    CSettingsStore settings;
    if (!settings.OpenKey()) {
        return true;
    }
    const std::optional<std::string> value =
        settings.QueryValue(kProgressValueName, kProgressValueBufferSize);
    return !value || *value != "off";
}

CProgressMenuEntries::CProgressMenuEntries(QMenu& systemMenu, Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_keep(systemMenu.addAction(QString())),
      m_forget(systemMenu.addAction(QString())), m_show(systemMenu.addAction(QString())) {
    m_keep->setCheckable(true);
    // Set before `toggled` is connected, so the starting state neither calls the handler nor
    // writes the settings.
    m_keep->setChecked(KeepingSetting());
    // Unticking stops keeping answers at once and for the following runs.
    connect(m_keep, &QAction::toggled, this, [this](bool keep) {
        // Called before the write, so the choice holds for this run even if saving fails.
        m_handlers.keep(keep);
        if (!CSettingsStore::WriteUserValue(kProgressValueName, keep ? "on" : "off")) {
            m_handlers.notSaved();
        }
    });
    connect(m_forget, &QAction::triggered, this, [this] { m_handlers.forget(); });
    connect(m_show, &QAction::triggered, this, [this] { m_handlers.show(); });
    Name();
}

void CProgressMenuEntries::Name() {
    m_keep->setText(QCoreApplication::translate("CAurisDlg", "&Keep progress"));
    m_forget->setText(QCoreApplication::translate("CAurisDlg", "&Forget progress..."));
    m_show->setText(QCoreApplication::translate("CAurisDlg", "&Progress..."));
}
