// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/midi_notes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Found by argument-dependent lookup, in the note's namespace.
void PrintTo(const MidiNote& note, std::ostream* os) {
    *os << (note.on ? "on" : "off") << " ch" << note.channel << " n" << note.note << " v"
        << note.velocity;
}

namespace {

// One parser takes the whole sequence, so running status and half-finished messages carry over
// from byte to byte, while a new call starts with no status at all.
std::vector<MidiNote> Read(const std::vector<std::uint8_t>& bytes) {
    CMidiNoteParser parser;
    std::vector<MidiNote> notes;
    for (const std::uint8_t byte : bytes) {
        // A note comes out at the byte that completes it; other bytes give an empty result and add
        // nothing to the list.
        if (const auto note = parser.Feed(byte)) {
            notes.push_back(*note);
        }
    }
    return notes;
}

TEST(MidiNoteParser, BytesGiveTheirNotes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<MidiNote> notes;
    };
    // Expected notes read channel, note, velocity, on. The channel is the low four bits of the
    // status byte, counted from 0: 0x95 gives 5 and 0x8F gives 15. In the running-status row one
    // 0x90 serves three pairs, and the last, 60 with velocity 0, is expected as a note-off.
    const Case cases[] = {
        {"note-on", {0x90, 60, 100}, {{0, 60, 100, true}}},
        {"note-off", {0x80, 60, 64}, {{0, 60, 64, false}}},
        {"velocity 0 is a note-off", {0x90, 69, 0}, {{0, 69, 0, false}}},
        {"other channels", {0x95, 61, 1, 0x8F, 61, 0}, {{5, 61, 1, true}, {15, 61, 0, false}}},
        {"running status",
         {0x90, 60, 90, 64, 91, 60, 0},
         {{0, 60, 90, true}, {0, 64, 91, true}, {0, 60, 0, false}}},
        {"real-time bytes inside a message and between running-status ones",
         {0xF8, 0x90, 0xFE, 62, 0xF8, 80, 0xFA, 63, 0xFF, 81},
         {{0, 62, 80, true}, {0, 63, 81, true}}},
        {"other channel messages keep their data to themselves",
         {0xB0, 64, 127, 0xC0, 5, 0xD0, 60, 0xE0, 0, 64, 0x90, 67, 70},
         {{0, 67, 70, true}}},
        {"running status of another kind of message",
         {0xB0, 64, 127, 60, 100, 0x90, 48, 1},
         {{0, 48, 1, true}}},
        {"system exclusive passed over, with note-like data in it",
         {0xF0, 0x7E, 60, 100, 0xF7, 0x90, 61, 100},
         {{0, 61, 100, true}}},
        {"a status byte ends a system exclusive message left open",
         {0xF0, 0x7E, 60, 0x90, 62, 3},
         {{0, 62, 3, true}}},
        {"system exclusive ends running status",
         {0x90, 60, 1, 0xF0, 1, 0xF7, 62, 2},
         {{0, 60, 1, true}}},
        {"system common messages pass over their data",
         {0x90, 60, 1, 0xF2, 60, 100, 0xF3, 5, 62, 2},
         {{0, 60, 1, true}}},
        {"a truncated message is dropped", {0x90, 60, 0x90, 62, 100}, {{0, 62, 100, true}}},
        {"a message cut off at the end gives nothing", {0x90, 60}, {}},
        {"data before any status", {60, 100, 0x90, 60, 100}, {{0, 60, 100, true}}},
    };
    for (const Case& c : cases) {
        // The trace names the row in a failure, since all rows share one assertion; EXPECT_EQ lets
        // the remaining rows run.
        SCOPED_TRACE(c.what);
        // Comparing whole lists also catches surplus notes and a wrong order, not just missing
        // ones.
        EXPECT_EQ(Read(c.bytes), c.notes);
    }
}

// The expected groups equal the key modulo 12: 69 = 5 * 12 + 9 gives 9, and 127 = 10 * 12 + 7
// gives 7. Keys 0 and 127 are the ends of the MIDI range.
TEST(MidiNoteParser, AKeyNamesItsToneGroupInEveryOctave) {
    EXPECT_EQ(ToneGroupOfMidiNote(60), 0);  // Do
    EXPECT_EQ(ToneGroupOfMidiNote(69), 9);  // La
    EXPECT_EQ(ToneGroupOfMidiNote(21), 9);  // the lowest La of a piano
    EXPECT_EQ(ToneGroupOfMidiNote(108), 0); // its highest Do
    EXPECT_EQ(ToneGroupOfMidiNote(0), 0);
    EXPECT_EQ(ToneGroupOfMidiNote(127), 7); // Sol
}

} // namespace
