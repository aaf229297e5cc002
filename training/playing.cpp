#include "training/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "wave/wave_reader.h"

#include <filesystem>

void CAurisDlg::PlayFile() {
    std::string path = m_waveFolder;
    path += static_cast<char>(std::filesystem::path::preferred_separator);
    path += m_currentFile;
    PlayPath(path);
}

// Every play restarts the player on a fresh reader. The previous reader is let go only once the
// new one exists, so a file that cannot be opened leaves whatever sounds playing on. An output
// that cannot open is told once per play, as a bad file is; the quiz goes on either way.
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
            ShowMessageBox(this, Message(m_player.OpenFailure().result == SoundResult::BadFormat
                                             ? MsgFormatRefused
                                             : MsgNoSoundOutput));
        }
    } catch (...) {
        ShowMessageBox(this, Message(MsgWaveFileError));
    }
    // Returns after the filler's 100 ms head start. The sound itself begins later, on the
    // player's feeder thread, when its first buffer is written to the output (which starts
    // the output's stream); when the file ends the stream plays 0.5 s of silence and stops
    // itself, and the player's workers park until the next play.
    m_player.Start();
}

// The reader is the player's data store: the player's workers must have ended before it goes.
void CAurisDlg::ShutdownPlaying() {
    m_player.Shutdown();
    m_reader.reset();
}
