// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"

#include "platform/sound/portaudio_input.h"
#include "platform/sound/portaudio_output.h"
#include "platform/sound/portaudio_session.h"

// Binds the abstract sound interfaces to their PortAudio classes, so callers need only the
// interface types.
std::shared_ptr<CSoundOutput> MakeDefaultSoundOutput() {
    return std::make_shared<CPortAudioOutput>();
}

std::shared_ptr<CSoundInput> MakeDefaultSoundInput() {
    // The constructor's device name defaults to empty, which selects the system's default input.
    return std::make_shared<CPortAudioInput>();
}

std::shared_ptr<CSoundInput> MakeSoundInput(const std::string& device) {
    return std::make_shared<CPortAudioInput>(device);
}

std::vector<std::string> SoundInputNames() {
    // A name from this list can be passed to MakeSoundInput.
    return CPortAudioSession::Instance().InputDeviceNames();
}
