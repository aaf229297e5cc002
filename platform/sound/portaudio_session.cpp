#include "platform/sound/portaudio_session.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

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
    if (!m_initialized) {
        SilenceLibraryChatter();
        m_initialized = Pa_Initialize() == paNoError;
    }
}

void CPortAudioSession::Reinitialize() {
    if (m_initialized) {
        Pa_Terminate();
        m_initialized = false;
    }
    Initialize();
}

SoundResult CPortAudioSession::OpenDefaultStream(PaStream*& stream, bool input,
                                                 const SoundFormat& format,
                                                 PaStreamCallback* callback, void* userData) {
    stream = nullptr;
    const PaSampleFormat sampleFormat = SampleFormatForBits(format.bitsPerSample);
    if (sampleFormat == 0 || format.channels == 0 || format.samplesPerSec == 0) {
        return SoundResult::BadFormat;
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
        return ToSoundResult(error);
    }
    ++m_openStreams;
    return SoundResult::Ok;
}

PaError CPortAudioSession::TryOpen(PaStream*& stream, bool input, const SoundFormat& format,
                                   PaStreamCallback* callback, void* userData) {
    if (!m_initialized) {
        return paNotInitialized;
    }
    const PaDeviceIndex device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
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
