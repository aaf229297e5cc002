// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/midi_notes.h"

namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kFirstRealTime = 0xF8;
constexpr std::uint8_t kFirstSystem = 0xF0;

// Data bytes a channel message carries: program change and channel pressure one, the rest two.
int DataLength(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

std::optional<MidiNote> CMidiNoteParser::Feed(std::uint8_t byte) {
    if (byte >= kFirstRealTime) {
        return std::nullopt;
    }
    if (byte >= kFirstSystem) {
        m_status = 0;
        m_dataCount = 0;
        return std::nullopt;
    }
    if (byte & 0x80) {
        m_status = byte;
        m_dataCount = 0;
        return std::nullopt;
    }
    if (m_status == 0) {
        return std::nullopt;
    }
    m_data[m_dataCount++] = byte;
    if (m_dataCount < DataLength(m_status)) {
        return std::nullopt;
    }
    // The status stays for the next message (running status).
    m_dataCount = 0;
    const std::uint8_t kind = m_status & 0xF0;
    if (kind != kNoteOn && kind != kNoteOff) {
        return std::nullopt;
    }
    const int velocity = m_data[1];
    return MidiNote{m_status & 0x0F, m_data[0], velocity, kind == kNoteOn && velocity > 0};
}
