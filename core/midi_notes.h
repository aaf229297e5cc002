// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// A key pressed or let go on a MIDI keyboard, on any channel.
struct MidiNote {
    int channel = 0;  // 0..15
    int note = 0;     // 0..127, 60 the Do of the middle of the keyboard
    int velocity = 0; // 0..127; a note-on with velocity 0 is a note-off
    bool on = false;

    bool operator==(const MidiNote&) const = default;
};

// The tone group (0..11, Do..Si) a key names, whatever its octave.
constexpr int ToneGroupOfMidiNote(int note) {
    return note % 12;
}

// Reads a MIDI byte stream one byte at a time and tells its notes: note-ons and note-offs of
// every channel, with running status. System real-time bytes may come anywhere, even inside a
// message, and change nothing; system exclusive and system common messages are passed over and
// end the running status; a message cut short by a new status byte is dropped. Allocates
// nothing: fit for a real-time thread.
class CMidiNoteParser {
public:
    // The note a byte completes, if any.
    std::optional<MidiNote> Feed(std::uint8_t byte);

private:
    // The channel message being read (its status byte), or 0 when data bytes mean nothing.
    std::uint8_t m_status = 0;
    std::uint8_t m_data[2] = {0, 0};
    int m_dataCount = 0;
};
