// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/loudness_entry.h"

#include "platform/settings/settings_store.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// "on" when every play is to be a random amount quieter.
constexpr char kVaryLoudnessValueName[] = "VaryLoudness";
constexpr std::size_t kVaryLoudnessBufferSize = 8;

// Settings that cannot be opened, a missing value and any text other than "on" all read as off.
bool ReadVaryLoudness() {
    CSettingsStore settings;
    return settings.OpenKey() &&
           settings.QueryValue(kVaryLoudnessValueName, kVaryLoudnessBufferSize) == "on";
}

} // namespace

CLoudnessEntry::CLoudnessEntry(QMenu& systemMenu, std::function<void()> notSaved, QObject* parent)
    : QObject(parent), m_notSaved(std::move(notSaved)), m_on(ReadVaryLoudness()),
      m_entry(systemMenu.addAction(QString())) {
    Name();
    m_entry->setCheckable(true);
    // Ticked before the connection is made, so restoring the saved state does not write it back.
    m_entry->setChecked(m_on);
    connect(m_entry, &QAction::toggled, this, [this](bool on) {
        // Set before the write, so On() follows the tick even when saving fails.
        m_on = on;
        if (!CSettingsStore::WriteUserText(kVaryLoudnessValueName, on ? "on" : "off")) {
            m_notSaved();
        }
    });
}

// Called by the constructor for the first text, and again to show the text in a newly installed
// translation.
void CLoudnessEntry::Name() {
    m_entry->setText(QCoreApplication::translate("CAurisDlg", "Vary loudness"));
}
