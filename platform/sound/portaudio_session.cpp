// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/portaudio_session.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <string>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void IgnoreJackMessage(const char*) {}

void SilenceLibraryChatter() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
}

SoundResult ToSoundResult(PaError error) {
    switch (error) {
    case paNoError:
        return SoundResult::Ok;
    case paInvalidChannelCount:
    case paInvalidSampleRate:
    case paSampleFormatNotSupported:
    case paIncompatibleHostApiSpecificStreamInfo:
        return SoundResult::BadFormat;
    case paInvalidDevice:
    case paDeviceUnavailable:
    case paNoDevice:
        return SoundResult::NoDevice;
    default:
        return SoundResult::DeviceFailure;
    }
}

// PortAudio's words for an error, with the host API's own text when it has one.
std::string ErrorText(PaError error) {
    std::string text = Pa_GetErrorText(error);
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host != nullptr && host->errorText != nullptr && host->errorText[0] != '\0') {
            text += ": ";
            text += host->errorText;
        }
    }
    return text;
}

// PortAudio 19.6 aborts the process while it lists ALSA's devices when the ALSA configuration
// is missing or defines no PCM devices, so the configuration is checked first. Empty when it
// is usable, else what is wrong with it.
std::string AlsaConfigurationFault() {
    const int loaded = snd_config_update();
    if (loaded < 0) {
        return std::string("the ALSA configuration cannot be read: ") + snd_strerror(loaded);
    }
    snd_config_t* devices = nullptr;
    if (snd_config == nullptr || snd_config_search(snd_config, "pcm", &devices) < 0) {
        return "the ALSA configuration defines no sound devices";
    }
    return {};
}

} // namespace

PaSampleFormat SampleFormatForBits(unsigned bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return paUInt8;
    case 16:
        return paInt16;
    case 24:
        return paInt24;
    case 32:
        return paInt32;
    default:
        return 0;
    }
}

CPortAudioSession& CPortAudioSession::Instance() {
    static CPortAudioSession session;
    return session;
}

CPortAudioSession::~CPortAudioSession() {
    if (m_initialized && m_openStreams == 0) {
        Pa_Terminate();
    }
}

void CPortAudioSession::Initialize() {
    if (m_initialized) {
        return;
    }
    SilenceLibraryChatter();
    m_initFault = AlsaConfigurationFault();
    if (!m_initFault.empty()) {
        return;
    }
    const PaError error = Pa_Initialize();
    m_initialized = error == paNoError;
    if (!m_initialized) {
        m_initFault = ErrorText(error);
    }
}

void CPortAudioSession::Reinitialize() {
    if (m_initialized) {
        Pa_Terminate();
        m_initialized = false;
    }
    Initialize();
}

SoundFailure CPortAudioSession::OpenDefaultStream(PaStream*& stream, bool input,
                                                  const SoundFormat& format,
                                                  PaStreamCallback* callback, void* userData) {
    stream = nullptr;
    if (SampleFormatForBits(format.bitsPerSample) == 0) {
        return {SoundResult::BadFormat,
                std::to_string(format.bitsPerSample) + "-bit samples cannot be played"};
    }
    if (format.channels == 0 || format.samplesPerSec == 0) {
        return {SoundResult::BadFormat, "a format without channels or samples"};
    }
    std::lock_guard lock(m_lock);
    Initialize();
    PaError error = TryOpen(stream, input, format, callback, userData);
    const SoundResult result = ToSoundResult(error);
    if (result != SoundResult::Ok && result != SoundResult::BadFormat && m_openStreams == 0) {
        Reinitialize();
        error = TryOpen(stream, input, format, callback, userData);
    }
    if (error != paNoError) {
        stream = nullptr;
        if (!m_initialized) {
            return {SoundResult::NoDevice, m_initFault};
        }
        if (error == paDeviceUnavailable && m_noDefaultDevice) {
            return {SoundResult::NoDevice,
                    input ? "no default input device" : "no default output device"};
        }
        return {ToSoundResult(error), ErrorText(error)};
    }
    ++m_openStreams;
    return {};
}

PaError CPortAudioSession::TryOpen(PaStream*& stream, bool input, const SoundFormat& format,
                                   PaStreamCallback* callback, void* userData) {
    if (!m_initialized) {
        return paNotInitialized;
    }
    const PaDeviceIndex device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    m_noDefaultDevice = device == paNoDevice;
    if (m_noDefaultDevice) {
        return paDeviceUnavailable;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = format.channels;
    parameters.sampleFormat = SampleFormatForBits(format.bitsPerSample);
    parameters.suggestedLatency =
        input ? info->defaultLowInputLatency : info->defaultHighOutputLatency;
    return Pa_OpenStream(&stream, input ? &parameters : nullptr, input ? nullptr : &parameters,
                         format.samplesPerSec, paFramesPerBufferUnspecified, paNoFlag, callback,
                         userData);
}

void CPortAudioSession::CloseStream(PaStream* stream) {
    std::lock_guard lock(m_lock);
    Pa_CloseStream(stream);
    --m_openStreams;
}
