// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "wave/wave_reader.h"

void CAurisDlg::PlayTone(int toneIndex) {
    m_targetSounding = false;
    PlayPath(m_soundFolder.PathOf(CatalogueFileName(toneIndex)));
}

// Every play restarts the player on a fresh reader. The previous reader is let go only once the
// new one exists, so a file that cannot be opened leaves whatever sounds playing on. An output
// that cannot open or start is told once per play, with the cause the sound layer gave, as a
// bad file is; the quiz goes on either way.
void CAurisDlg::PlayPath(const std::string& path) {
    try {
        auto reader = std::make_unique<CWaveReader>(path);
        if (!m_playerUsed) {
            m_playerUsed = true;
        } else {
            m_player.Close();
        }
        if (m_reader) {
            m_reader->Close();
            m_reader.reset();
        }
        m_reader = std::move(reader);
        if (!m_player.Open(m_reader.get())) {
            ShowSoundFailure(m_player.OpenFailure());
        }
    } catch (...) {
        ShowMessageBox(this, Message(MsgWaveFileError));
    }
    // Returns at once. The sound begins on the player's feeder thread, which writes the first
    // buffer to the output (and so starts the output's stream) after the filler's 100 ms head
    // start; when the file ends the stream plays 0.5 s of silence and stops itself, and the
    // player's workers park until the next play.
    m_player.Start();
}

void CAurisDlg::ShowSoundFailure(const SoundFailure& failure) {
    QString text =
        Message(failure.result == SoundResult::BadFormat ? MsgFormatRefused : MsgNoSoundOutput);
    if (!failure.detail.empty()) {
        text += u'\n' + QString::fromStdString(failure.detail);
    }
    ShowMessageBox(this, text);
}

// The reader is the player's data store: the player's workers must have ended before it goes.
void CAurisDlg::ShutdownPlaying() {
    m_player.Shutdown();
    m_reader.reset();
}
