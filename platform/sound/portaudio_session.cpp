// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/portaudio_session.h"

#include "platform/sound/realtime_scheduling.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <pa_linux_alsa.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// An output stream holds this much sound ahead of the DAC, so that the sound server or this
// process waking up late does not leave the server without data (through PulseAudio at its
// 35 ms default, two spinning processes broke tones into pieces; at 0.25 s they did not). It
// does not delay the first sound: the stream starts with the data already written, and Close
// aborts at once. The wave engine primes more than this (0.4 s) before it starts a stream, so
// its first blocks find sound, not silence.
constexpr PaTime kOutputLatencySeconds = 0.25;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void IgnoreJackMessage(const char*) {}

void SilenceLibraryChatter() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
}

// Writes the text held in `file` to standard error, but for the lines of libjack's metadata
// store (see InitializeWithoutJackDbChatter).
void PassOnHeldOutput(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, got);
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == rest.npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        if (line.find("/jack_db-") == line.npos) {
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    }
}

// When no JACK server has run, libjack's metadata store (a Berkeley DB under
// /dev/shm/jack_db-UID) prints "/dev/shm/jack_db-UID/__db.001: No such file or directory" straight
// to standard error each time PortAudio probes for JACK, past jack_set_error_function. So while
// PortAudio initialises, standard error goes into a temporary file, and what other threads wrote
// there meanwhile is passed on afterwards without those lines. (A frozen sound server holds up
// Pa_Initialize, and so those messages, until it runs again.)
PaError InitializeWithoutJackDbChatter() {
    std::fflush(stderr);
    std::FILE* held = std::tmpfile();
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (held == nullptr || saved < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) {
            close(saved);
        }
        if (held != nullptr) {
            std::fclose(held);
        }
        return Pa_Initialize();
    }
    const PaError error = Pa_Initialize();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    PassOnHeldOutput(held);
    std::fclose(held);
    return error;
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
    const PaError error = InitializeWithoutJackDbChatter();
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
                                                  PaStreamCallback* callback, void* userData,
                                                  const std::string& inputDevice) {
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
    // The threads the sound server's ALSA plugin starts while an output stream opens (the one
    // that talks to the server) inherit this thread's scheduling. Not for an input: with its
    // source suspended, PortAudio's ALSA input thread polls without pause, and in real time it
    // would take a whole core from everything else.
    const CRealTimeSchedulingWhile realTime(!input);
    PaError error = TryOpen(stream, input, format, callback, userData, inputDevice);
    const SoundResult result = ToSoundResult(error);
    if (result != SoundResult::Ok && result != SoundResult::BadFormat && m_openStreams == 0) {
        Reinitialize();
        error = TryOpen(stream, input, format, callback, userData, inputDevice);
    }
    if (error == paNoError && realTime.Granted()) {
        RunCallbackInRealTime(stream);
    }
    if (error != paNoError) {
        stream = nullptr;
        if (!m_initialized) {
            return {SoundResult::NoDevice, m_initFault};
        }
        if (error == paDeviceUnavailable && m_noNamedDevice) {
            return {SoundResult::NoDevice, "no input device named \"" + inputDevice + "\""};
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

std::vector<std::string> CPortAudioSession::InputDeviceNames() {
    std::lock_guard lock(m_lock);
    if (m_openStreams == 0) {
        Reinitialize();
    } else {
        Initialize();
    }
    std::vector<std::string> names;
    if (!m_initialized) {
        return names;
    }
    const auto add = [&names](PaDeviceIndex index) {
        const PaDeviceInfo* info = index != paNoDevice ? Pa_GetDeviceInfo(index) : nullptr;
        if (info != nullptr && info->maxInputChannels > 0 &&
            std::find(names.begin(), names.end(), info->name) == names.end()) {
            names.emplace_back(info->name);
        }
    };
    add(Pa_GetDefaultInputDevice());
    for (PaDeviceIndex index = 0; index < Pa_GetDeviceCount(); ++index) {
        add(index);
    }
    return names;
}

PaError CPortAudioSession::TryOpen(PaStream*& stream, bool input, const SoundFormat& format,
                                   PaStreamCallback* callback, void* userData,
                                   const std::string& inputDevice) {
    if (!m_initialized) {
        return paNotInitialized;
    }
    m_noNamedDevice = false;
    PaDeviceIndex device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    if (input && !inputDevice.empty()) {
        device = paNoDevice;
        for (PaDeviceIndex index = 0; index < Pa_GetDeviceCount() && device == paNoDevice;
             ++index) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
            if (info != nullptr && info->maxInputChannels > 0 && inputDevice == info->name) {
                device = index;
            }
        }
        m_noNamedDevice = device == paNoDevice;
        if (m_noNamedDevice) {
            return paDeviceUnavailable;
        }
    }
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
        input ? info->defaultLowInputLatency
              : std::max(info->defaultHighOutputLatency, kOutputLatencySeconds);
    return Pa_OpenStream(&stream, input ? &parameters : nullptr, input ? nullptr : &parameters,
                         format.samplesPerSec, paFramesPerBufferUnspecified, paNoFlag, callback,
                         userData);
}

// Only when real-time scheduling is granted: PortAudio 19.6 may refuse to start an ALSA stream
// whose callback thread it cannot raise.
void CPortAudioSession::RunCallbackInRealTime(PaStream* stream) {
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device != paNoDevice ? Pa_GetDeviceInfo(device) : nullptr;
    const PaHostApiInfo* api = info != nullptr ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (api != nullptr && api->type == paALSA) {
        PaAlsa_EnableRealtimeScheduling(stream, 1);
    }
}

void CPortAudioSession::CloseStream(PaStream* stream) {
    std::lock_guard lock(m_lock);
    Pa_CloseStream(stream);
    --m_openStreams;
}
