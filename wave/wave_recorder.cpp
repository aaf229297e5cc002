// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_recorder.h"

#include <utility>

// Carries out the base class's device steps on the sound input: empty buffers go in through
// QueueBuffers, and ReleaseBuffer passes the recorded bytes of each returned one to the store.
CWaveRecorder::CWaveRecorder(std::shared_ptr<CSoundInput> input) : m_input(std::move(input)) {}

CWaveRecorder::~CWaveRecorder() {
    // Called here because in the base destructor virtual calls no longer reach these overrides and
    // m_input is already gone.
    Shutdown();
}

std::size_t CWaveRecorder::QueueBuffers(CWaveHdr* const* buffers, std::size_t count) {
    std::size_t added = 0;
    for (; added < count; ++added) {
        m_input->Prepare(*buffers[added]);
        // The first refusal ends the loop: if the third of four buffers is refused, 2 is returned
        // and the fourth is never prepared.
        if (m_input->AddBuffer(*buffers[added]) != SoundResult::Ok) {
            break;
        }
    }
    return added;
}

void CWaveRecorder::FillBuffer(CWaveHdr* buffer) {
    if (buffer == nullptr) {
        return;
    }
    std::uint8_t* data = buffer->data;
    // Resets only the SoundBuffer part; the data pointer is saved around it so the buffer keeps
    // its memory.
    static_cast<SoundBuffer&>(*buffer) = SoundBuffer{};
    buffer->data = data;
    buffer->bufferLength = m_bufferSize;
}

void CWaveRecorder::ReleaseBuffer(CWaveHdr* buffer) {
    if (buffer == nullptr) {
        return;
    }
    if (m_store != nullptr) {
        m_store->Write(buffer->data, buffer->bytesRecorded);
    }
    if ((buffer->flags & kSoundBufferPrepared) != 0) {
        m_input->Unprepare(*buffer);
    }
}

bool CWaveRecorder::OpenDevice() {
    return OpenSoundDevice(*m_input);
}

bool CWaveRecorder::CloseDevice() {
    m_input->Close();
    m_device = nullptr;
    return true;
}

bool CWaveRecorder::StartDevice() {
    return m_input->Start() == SoundResult::Ok;
}

bool CWaveRecorder::PauseDevice() {
    return m_input->Stop() == SoundResult::Ok;
}

bool CWaveRecorder::RestartDevice() {
    return m_input->Start() == SoundResult::Ok;
}

bool CWaveRecorder::ResetDevice() {
    return m_input->Reset() == SoundResult::Ok;
}
