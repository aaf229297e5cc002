// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_player.h"

#include "wave/sample_gain.h"

#include <algorithm>
#include <utility>

CWavePlayer::CWavePlayer(std::shared_ptr<CSoundOutput> output) : m_output(std::move(output)) {}

CWavePlayer::~CWavePlayer() {
    Shutdown();
}

void CWavePlayer::SetGainDb(double decibels) {
    m_gainFactor.store(decibels == 0.0 ? 1.0 : sample_gain::Factor(decibels));
}

std::size_t CWavePlayer::QueueBuffers(CWaveHdr* const* buffers, std::size_t count) {
    SoundBuffer* prepared[kBufferCount];
    count = std::min(count, std::size_t{kBufferCount});
    for (std::size_t i = 0; i < count; ++i) {
        m_output->Prepare(*buffers[i]);
        prepared[i] = buffers[i];
    }
    const std::size_t held = m_output->WriteAll(prepared, count);
    ReportStartFailure();
    return held;
}

void CWavePlayer::FillBuffer(CWaveHdr* buffer) {
    if (buffer == nullptr) {
        return;
    }
    std::uint8_t* data = buffer->data;
    static_cast<SoundBuffer&>(*buffer) = SoundBuffer{};
    buffer->data = data;
    buffer->bufferLength = m_bufferSize;
    if (m_store != nullptr) {
        m_store->Read(buffer->data, buffer->bufferLength);
        sample_gain::Apply(buffer->data, buffer->bufferLength, m_format.bitsPerSample,
                           m_gainFactor.load());
    }
}

void CWavePlayer::ReleaseBuffer(CWaveHdr* buffer) {
    if (buffer != nullptr && (buffer->flags & kSoundBufferPrepared) != 0) {
        m_output->Unprepare(*buffer);
    }
}

bool CWavePlayer::OpenDevice() {
    return OpenSoundDevice(*m_output);
}

bool CWavePlayer::CloseDevice() {
    m_output->Close();
    m_device = nullptr;
    return true;
}

// Nothing to start here: the output's stream starts when the feeder writes the first buffers
// to it (CPortAudioOutput::WriteAll), the primed ones on its first pass after Start, and stops
// itself after 0.5 s of silence once everything written has been heard.
bool CWavePlayer::StartDevice() {
    return true;
}

bool CWavePlayer::PauseDevice() {
    return m_output->Pause() == SoundResult::Ok;
}

bool CWavePlayer::RestartDevice() {
    return m_output->Restart() == SoundResult::Ok;
}

bool CWavePlayer::ResetDevice() {
    return m_output->Reset() == SoundResult::Ok;
}
