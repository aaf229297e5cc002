// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/play/watched_output.h"

// Stands between the player and the real output: Open puts Forward in place of the caller's
// callback, and Forward counts finished bytes before passing each message on.
SoundResult CWatchedOutput::Open(const SoundFormat& format, SoundCallback callback,
                                 void* instance) {
    // Stored before the inner Open, which is handed Forward, and Forward needs both.
    m_callback = callback;
    m_instance = instance;
    const SoundResult result = m_output->Open(format, Forward, this);
    if (result != SoundResult::Ok) {
        const SoundFailure& failure = m_output->LastFailure();
        return Failed(failure.result, failure.detail);
    }
    return result;
}

SoundResult CWatchedOutput::Write(SoundBuffer& buffer) {
    return m_output->Write(buffer);
}

void CWatchedOutput::Forward(SoundMessage message, void* instance, SoundBuffer* buffer) {
    auto* self = static_cast<CWatchedOutput*>(instance);
    // Counted first, since the callback gets the buffer and may change it.
    if (message == SoundMessage::OutputDone && buffer != nullptr) {
        self->m_played.fetch_add(buffer->bufferLength);
    }
    self->m_callback(message, self->m_instance, buffer);
}
