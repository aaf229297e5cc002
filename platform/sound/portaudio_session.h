// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_types.h"

#include <portaudio.h>

#include <mutex>
#include <string>
#include <vector>

// PortAudio for the whole process: initialised on the first open, after the ALSA and JACK
// libraries' own error output has been silenced and the ALSA configuration has been checked
// (without a usable one PortAudio aborts the process; then there is no sound output). PortAudio
// lists devices only when it is initialised, so when no default device is found, or opening fails,
// while no stream of ours is open, it is initialised afresh to see a sound server that has appeared
// since.
class CPortAudioSession {
public:
    static CPortAudioSession& Instance();

    // Opens a callback stream on the default input or output, or on the input device of that
    // name (the first PortAudio lists). On failure `stream` is null and the result tells why, in
    // PortAudio's words where it has them.
    SoundFailure OpenDefaultStream(PaStream*& stream, bool input, const SoundFormat& format,
                                   PaStreamCallback* callback, void* userData,
                                   const std::string& inputDevice = {});
    // The names of the devices that can record, the default input first, each once; none when
    // PortAudio cannot start. Listed afresh while no stream of ours is open.
    std::vector<std::string> InputDeviceNames();
    // Closes a stream opened here.
    void CloseStream(PaStream* stream);

private:
    CPortAudioSession() = default;
    ~CPortAudioSession();
    void Initialize();
    void Reinitialize();
    PaError TryOpen(PaStream*& stream, bool input, const SoundFormat& format,
                    PaStreamCallback* callback, void* userData, const std::string& inputDevice);
    // Has PortAudio's ALSA callback thread of an open output stream run with real-time
    // scheduling.
    static void RunCallbackInRealTime(PaStream* stream);

    std::mutex m_lock; // PortAudio's global calls are not safe from several threads at once
    bool m_initialized = false;
    // Why PortAudio is not initialised.
    std::string m_initFault;
    // The last open found no default device, or no input device of the name asked for.
    bool m_noDefaultDevice = false;
    bool m_noNamedDevice = false;
    int m_openStreams = 0;
};

// The PortAudio sample format for a PCM sample size, or 0 when there is none.
PaSampleFormat SampleFormatForBits(unsigned bitsPerSample);
