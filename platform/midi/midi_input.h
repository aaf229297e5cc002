// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The bytes of one event from a MIDI port as the back end delivers it (at most kMaxBytes: a
// longer one, a system exclusive message, is cut short), and when it reached the program. The
// port is a number of its own for each time a port is opened, so that the bytes of one port can
// be read as one stream.
struct MidiMessage {
    static constexpr std::size_t kMaxBytes = 16;
    int port = 0;
    std::array<std::uint8_t, kMaxBytes> bytes{};
    std::size_t size = 0;
    std::chrono::steady_clock::time_point arrived;
};

// Which MIDI inputs are listened to: every one, one by its name, or none.
struct MidiChoice {
    enum class Kind { All, One, Off };
    Kind kind = Kind::All;
    std::string port; // for One

    bool operator==(const MidiChoice&) const = default;
};

// The MIDI inputs of the system, listened to on a thread of the input's own. The ports come from
// the ALSA sequencer when the machine has one, else from a running JACK server. The list of
// ports is read again every `pollInterval`, so a keyboard plugged in late is heard and one
// unplugged let go; between two readings the thread sleeps unless a key is played, and with no
// input chosen it sleeps until the choice changes.
//
// The handlers run on that thread, never on the back end's real-time thread: the back end's
// callback only copies the bytes into a ring and wakes the thread.
class CMidiInput {
public:
    struct Handlers {
        std::function<void(const MidiMessage&)> message;
        // The ports on offer, by name, each time the list changes.
        std::function<void(const std::vector<std::string>&)> portsChanged;
        // A port listened to has gone (its keyboard was unplugged).
        std::function<void(const std::string&)> portGone;
    };

    CMidiInput(Handlers handlers, MidiChoice choice,
               std::chrono::milliseconds pollInterval = std::chrono::seconds(1));
    // Stops the thread and closes every port.
    ~CMidiInput();
    CMidiInput(const CMidiInput&) = delete;
    CMidiInput& operator=(const CMidiInput&) = delete;

    // Takes effect on the input's thread at once.
    void Choose(MidiChoice choice);

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};
