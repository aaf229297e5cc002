// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/training/sound_fixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QMenu;

// Recording sets side by side: "piano" (the settings' folder) and "strings" hold every file the
// trainer plays, each file filled with a byte that tells the set and the file apart; "partial"
// lacks one tone, "tones only" has all 72 tones but lacks an interval file, and a plain file
// stands among them. None of the last three is a set.
class SoundSetsTest : public SoundTest {
protected:
    void SetUp() override;

    QString SetPath(const char* name) const { return setsDir.filePath(QString::fromLatin1(name)); }
    // Writes a set holding every file, each filled with its ValueOf + `offset` (modulo 256).
    void WriteSet(const char* name, int offset);
    QByteArray SettingsFileBytes() const;
    // Opens the window's context menu with a right click, then its "Sound" submenu by clicking
    // that entry, as a user does.
    QMenu* OpenSoundMenu();

    QTemporaryDir setsDir;
    QByteArray settingsBefore;
};
