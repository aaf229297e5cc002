// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QMenu>

namespace {

// "on" when every play is to be a random amount quieter.
constexpr char kVaryLoudnessValueName[] = "VaryLoudness";
constexpr std::size_t kVaryLoudnessBufferSize = 8;

} // namespace

// A checkable entry of the window menu, as the settings left it: when ticked, each play is a
// random 0 to 6 dB quieter, so that loudness cannot tell one recording from another.
void CAurisDlg::AddLoudnessMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    CSettingsStore settings;
    m_varyLoudness = settings.OpenKey() &&
                     settings.QueryValue(kVaryLoudnessValueName, kVaryLoudnessBufferSize) == "on";
    m_loudnessEntry = systemMenu->addAction(QString());
    NameLoudnessEntry();
    m_loudnessEntry->setCheckable(true);
    m_loudnessEntry->setChecked(m_varyLoudness);
    connect(m_loudnessEntry, &QAction::toggled, this, [this](bool on) { OnVaryLoudness(on); });
}

void CAurisDlg::NameLoudnessEntry() {
    if (m_loudnessEntry != nullptr) {
        m_loudnessEntry->setText(tr("Vary loudness"));
    }
}

// The choice holds at once; a settings file that cannot be written costs only its surviving a
// restart, and the user is told so, and where.
void CAurisDlg::OnVaryLoudness(bool on) {
    m_varyLoudness = on;
    if (!CSettingsStore::WriteUserText(kVaryLoudnessValueName, on ? "on" : "off")) {
        ShowMessageBox(this, Message(MsgSoundNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}

// The gain of the next play: 0 dB, or a fresh draw between 0 and 6 dB quieter.
double CAurisDlg::PlayGainDb() {
    return m_varyLoudness ? -m_environment.loudnessDrop() : 0.0;
}
