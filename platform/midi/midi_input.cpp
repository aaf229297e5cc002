// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/midi/midi_input.h"

#include "platform/sound/spsc_ring.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void IgnoreJackMessage(const char*) {}
// The back end's warnings (a JACK server gone, a port that went before it was opened) change
// nothing here: the next reading of the ports tells what is there.
void IgnoreMidiError(RtMidiError::Type, const std::string&, void*) {}

// Wakes the input's thread from any thread, the back end's real-time one too: a write to an
// eventfd takes no lock and allocates nothing, and the thread sleeps in poll until it comes or
// its time is up. (A timed wait on std::counting_semaphore polls in short sleeps here, some 25
// wakeups a second.)
class WakeSignal {
public:
    WakeSignal() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~WakeSignal() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
    }
    // Until woken, or `timeoutMs` (-1: no limit). Without an eventfd, sleeps a short while.
    void Wait(int timeoutMs) {
        if (m_fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                timeoutMs < 0 ? kFallbackMs : std::min(timeoutMs, kFallbackMs)));
            return;
        }
        pollfd wake{m_fd, POLLIN, 0};
        if (poll(&wake, 1, timeoutMs) > 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(m_fd, &count, sizeof count);
        }
    }

private:
    static constexpr int kFallbackMs = 20;
    int m_fd;
};

// Whether this machine has an ALSA sequencer; quiet, and without leaving a client behind. Its
// device is looked for first: opening reads ALSA's configuration each time.
bool AlsaSequencerOpens() {
    std::error_code error;
    if (!std::filesystem::exists("/dev/snd/seq", error)) {
        return false;
    }
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, 0) < 0) {
        return false;
    }
    snd_seq_close(sequencer);
    return true;
}

// Whether the JACK server's socket is there: asking the library costs tens of milliseconds each
// time while no server runs.
bool JackSocketExists() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string socket = "/dev/shm/jack_" + std::string(server ? server : "default") + "_" +
                               std::to_string(getuid()) + "_0";
    std::error_code error;
    return std::filesystem::exists(socket, error);
}

// A JACK client that only reads the list of ports: never activated, so the server does not
// wake it every period as it does a client that listens.
struct JackClientCloser {
    void operator()(jack_client_t* client) const { jack_client_close(client); }
};
using JackScanner = std::unique_ptr<jack_client_t, JackClientCloser>;

JackScanner OpenJackScanner() {
    if (!JackSocketExists()) {
        return nullptr;
    }
    return JackScanner(jack_client_open("Audelo", JackNoStartServer, nullptr));
}

std::vector<std::string> JackOutputPorts(jack_client_t* client) {
    std::vector<std::string> names;
    if (const char** ports =
            jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
        for (const char** port = ports; *port != nullptr; ++port) {
            names.emplace_back(*port);
        }
        jack_free(ports);
    }
    return names;
}

// A port's name as the back end gives it, without the ALSA sequencer's client and port numbers
// at its end ("Keyboard:Keyboard MIDI 1 24:0"), which change when the keyboard is plugged in
// again.
std::string StableName(std::string name) {
    const std::size_t space = name.rfind(' ');
    if (space != std::string::npos && space + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(space) + 1, name.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == ':'; }) &&
        name.find(':', space) != std::string::npos) {
        name.erase(space);
    }
    return name;
}

std::vector<std::string> PortNames(RtMidiIn& input) {
    std::vector<std::string> names;
    const unsigned count = input.getPortCount();
    for (unsigned index = 0; index < count; ++index) {
        names.push_back(StableName(input.getPortName(index)));
    }
    return names;
}

std::unique_ptr<RtMidiIn> MakeInput(RtMidi::Api api) {
    try {
        auto input = std::make_unique<RtMidiIn>(api, "Audelo");
        input->setErrorCallback(IgnoreMidiError);
        return input;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

// One port listened to. The back end's thread writes into the ring, the input's thread reads it.
struct Listener {
    Listener(std::string portName, int portNumber, WakeSignal& wakeSignal)
        : name(std::move(portName)), number(portNumber), wake(wakeSignal) {}

    // On the back end's thread, which may be a real-time one: no lock, no allocation.
    static void OnMessage(double, std::vector<unsigned char>* bytes, void* data) {
        auto& listener = *static_cast<Listener*>(data);
        MidiMessage message;
        message.arrived = std::chrono::steady_clock::now();
        message.port = listener.number;
        message.size = std::min(bytes->size(), MidiMessage::kMaxBytes);
        std::copy_n(bytes->begin(), message.size, message.bytes.begin());
        // A full ring drops the event: the input's thread is far behind.
        if (listener.ring.Push(message)) {
            listener.wake.Wake();
        }
    }

    std::string name;
    int number;
    WakeSignal& wake;
    CSpscRing<MidiMessage, 256> ring;
    // Last, so that it closes, and its callbacks end, first.
    std::unique_ptr<RtMidiIn> input;
};

} // namespace

class CMidiInput::Worker {
public:
    Worker(Handlers handlers, MidiChoice choice, std::chrono::milliseconds pollInterval)
        : m_handlers(std::move(handlers)), m_choice(std::move(choice)),
          m_pollInterval(pollInterval) {
        snd_lib_error_set_handler(IgnoreAlsaError);
        jack_set_error_function(IgnoreJackMessage);
        jack_set_info_function(IgnoreJackMessage);
        m_thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        m_stopping.store(true);
        m_wake.Wake();
        m_thread.join();
    }

    void Choose(MidiChoice choice) {
        {
            const std::lock_guard lock(m_choiceMutex);
            m_choice = std::move(choice);
            m_choiceChanged = true;
        }
        m_wake.Wake();
    }

private:
    void Run() {
        auto nextPoll = std::chrono::steady_clock::now();
        while (!m_stopping.load()) {
            const bool choiceChanged = TakeChoice();
            if (choiceChanged || std::chrono::steady_clock::now() >= nextPoll) {
                ReadPorts();
                nextPoll = std::chrono::steady_clock::now() + m_pollInterval;
            }
            Deliver();
            // With no input chosen nothing is read until the choice changes.
            if (m_activeChoice.kind == MidiChoice::Kind::Off) {
                m_wake.Wait(-1);
            } else {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    nextPoll - std::chrono::steady_clock::now());
                m_wake.Wait(static_cast<int>(std::max<std::int64_t>(0, left.count())));
            }
        }
        m_listeners.clear();
    }

    bool TakeChoice() {
        const std::lock_guard lock(m_choiceMutex);
        const bool changed = std::exchange(m_choiceChanged, false);
        m_activeChoice = m_choice;
        return changed;
    }

    // The ports of the back end in use: the ALSA sequencer, else JACK once a server runs.
    std::vector<std::string> Ports() {
        // A JACK server that ended takes its ports with it; one started again is a new server.
        if (m_jackScanner && !JackSocketExists()) {
            m_jackScanner.reset();
        }
        if (!m_alsaScanner && !m_jackScanner) {
            if (AlsaSequencerOpens()) {
                m_api = RtMidi::LINUX_ALSA;
                m_alsaScanner = MakeInput(m_api);
            } else if ((m_jackScanner = OpenJackScanner())) {
                m_api = RtMidi::UNIX_JACK;
            }
        }
        if (m_alsaScanner) {
            return PortNames(*m_alsaScanner);
        }
        if (m_jackScanner) {
            return JackOutputPorts(m_jackScanner.get());
        }
        return {};
    }

    void ReadPorts() {
        const std::vector<std::string> ports = Ports();
        // Gone, or no longer chosen.
        for (auto listener = m_listeners.begin(); listener != m_listeners.end();) {
            const std::string& name = (*listener)->name;
            const bool present = std::find(ports.begin(), ports.end(), name) != ports.end();
            if (present && Wanted(name)) {
                ++listener;
                continue;
            }
            const std::string goneName = name;
            listener = m_listeners.erase(listener);
            if (!present) {
                m_handlers.portGone(goneName);
            }
        }
        for (const std::string& name : ports) {
            if (Wanted(name) && !Listening(name)) {
                Listen(name);
            }
        }
        // Told once the ports on offer are listened to.
        if (ports != m_ports) {
            m_ports = ports;
            m_handlers.portsChanged(m_ports);
        }
    }

    bool Wanted(const std::string& name) const {
        switch (m_activeChoice.kind) {
        case MidiChoice::Kind::All:
            return true;
        case MidiChoice::Kind::One:
            return name == m_activeChoice.port;
        case MidiChoice::Kind::Off:
            break;
        }
        return false;
    }

    bool Listening(const std::string& name) const {
        return std::any_of(m_listeners.begin(), m_listeners.end(),
                           [&name](const auto& listener) { return listener->name == name; });
    }

    // A client of its own for the port: a back end's input opens one port.
    void Listen(const std::string& name) {
        auto listener = std::make_unique<Listener>(name, ++m_portNumbers, m_wake);
        listener->input = MakeInput(m_api);
        if (!listener->input) {
            return;
        }
        const std::vector<std::string> ports = PortNames(*listener->input);
        const auto found = std::find(ports.begin(), ports.end(), name);
        if (found == ports.end()) {
            return;
        }
        listener->input->setCallback(&Listener::OnMessage, listener.get());
        listener->input->openPort(static_cast<unsigned>(found - ports.begin()), "in");
        m_listeners.push_back(std::move(listener));
    }

    void Deliver() {
        for (const auto& listener : m_listeners) {
            while (const MidiMessage* message = listener->ring.Front()) {
                const MidiMessage copy = *message;
                listener->ring.Pop();
                m_handlers.message(copy);
            }
        }
    }

    Handlers m_handlers;
    std::mutex m_choiceMutex;
    MidiChoice m_choice;
    bool m_choiceChanged = true;
    std::chrono::milliseconds m_pollInterval;
    std::atomic<bool> m_stopping{false};
    WakeSignal m_wake;

    // The input's thread alone uses these.
    MidiChoice m_activeChoice;
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    std::unique_ptr<RtMidiIn> m_alsaScanner;
    JackScanner m_jackScanner;
    std::vector<std::string> m_ports;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    int m_portNumbers = 0;

    std::thread m_thread; // last: it starts once everything else is there
};

CMidiInput::CMidiInput(Handlers handlers, MidiChoice choice, std::chrono::milliseconds pollInterval)
    : m_worker(std::make_unique<Worker>(std::move(handlers), std::move(choice), pollInterval)) {}

CMidiInput::~CMidiInput() = default;

void CMidiInput::Choose(MidiChoice choice) {
    m_worker->Choose(std::move(choice));
}
