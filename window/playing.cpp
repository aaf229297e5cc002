// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "wave/wave_errors.h"
#include "window/recording_file.h"
#include "window/sound_set_menu.h"

#include <QLineEdit>

void CAurisDlg::PlayTone(int toneIndex, bool asksQuestion) {
    m_targetSounding = false;
    PlayPath(
        m_soundSets->QuestionSet().PathOf(OctaveFileName(m_soundSets->QuestionOctave(), toneIndex)),
        asksQuestion ? WaitForRows() : std::function<void()>());
}

void CAurisDlg::PlayTestedTone(int toneIndex) {
    m_targetSounding = false;
    const int octave = TestModeOctave();
    PlayPath(m_soundSets->Current().PathOf(OctaveFileName(octave, toneIndex)));
    if (OctavesChosen()) {
        NameOctave(tr("octave %1").arg(octave));
    }
}

// The file is opened here (a FLAC file in the set decoded whole), so a bad or missing one is
// told at once and leaves whatever sounds playing on. The play itself goes to the play thread and
// this returns at once: the sound begins on the player's feeder thread as soon as the player
// starts, with its first buffers read when it opened; when the file ends the stream plays 0.5 s of
// silence and stops itself, and the player's workers park until the next play.
void CAurisDlg::PlayPath(const std::string& path, std::function<void()> before,
                         std::optional<double> gainDb) {
    std::unique_ptr<CRecordingFile> reader;
    try {
        reader = std::make_unique<CRecordingFile>(path);
    } catch (const WaveErrors::FileError& error) {
        ShowWaveFileError({error.File(), error.Cause()});
        return;
    }
    if (m_lastPlayWell) {
        m_soundFailureShown = false;
    }
    m_ownSound.PlayAsked(std::chrono::steady_clock::now());
    m_playThread.Play(std::move(reader), gainDb ? *gainDb : PlayGainDb(), std::move(before));
}

// An output that cannot open or start is told with the cause the sound layer gave, in a box
// the first time. A question whose tone could not be heard is not counted: it closes, and an
// answer to it counts nothing.
void CAurisDlg::OnPlayReport(const PlayReport& report) {
    m_ownSound.PlayTakenUp();
    m_lastPlayWell = report.opened;
    if (!report.opened) {
        const bool questionOpen = m_session.Quiz().AwaitingAnswer();
        Carry(m_session.ToneNotHeard());
        ShowSoundFailure(report.failure);
        if (questionOpen) {
            m_statusEdit->setText(tr("No sound: this question is not counted. Press \"Start\" "
                                     "once the sound works."));
        }
    }
}

// "Error opening wave files!", and on a second line the file and why.
void CAurisDlg::ShowWaveFileError(const Failure& failure) {
    ShowMessageBox(this, Message(MsgWaveFileError) + u'\n' + QString::fromStdString(failure.file) +
                             QStringLiteral(": ") + QString::fromStdString(failure.cause));
}

void CAurisDlg::ShowSoundFailure(const SoundFailure& failure) {
    if (m_soundFailureShown) {
        SetStatus(MsgStillNoSound);
        return;
    }
    m_soundFailureShown = true;
    QString text =
        Message(failure.result == SoundResult::BadFormat ? MsgFormatRefused : MsgNoSoundOutput);
    if (!failure.detail.empty()) {
        text += u'\n' + QString::fromStdString(failure.detail);
    }
    if (failure.result != SoundResult::BadFormat) {
        text += u'\n' + tr("Check that a sound server (PulseAudio or PipeWire) runs for this "
                           "user, that an output device is there and not muted, and that "
                           "ALSA's plugin for the server is installed (libasound2-plugins). "
                           "Until a tone can be heard, no question is counted.");
    }
    ShowMessageBox(this, text);
}

// The reader is the player's data store: the play thread ends the player's workers before it
// lets the reader go. A sound server that holds the player is not waited for beyond a bound.
void CAurisDlg::ShutdownPlaying() {
    m_playerLeftBehind = !m_playThread.Shutdown();
}
