// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/midi_notes.h"
#include "platform/midi/midi_input.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

// Answers from a MIDI keyboard, and the window menu's "MIDI keyboard" that chooses its input:
// every input (the default), one of them, or none, kept in the settings (MidiInput=all, off or
// port:NAME). A key pressed names its tone group, whatever its octave. When the question awaiting
// an answer can be only one tone of that group, the key answers it at once; otherwise it chooses
// the group as a tone key of the computer keyboard does, and a digit or a click the sub-step. In
// Test mode a key plays its group's first sub-step (its own pitch) at once and chooses the
// group. Keys act whatever has the focus, but not while another window is in front.
class CMidiAnswers : public QObject {
public:
    using Clock = std::chrono::steady_clock;
    struct Handlers {
        // The one tone of the group the question awaiting an answer may be.
        std::function<std::optional<int>(int group)> onlyAnswer;
        std::function<bool()> testMode;
        // Answers with the tone as a click does, timed from the key's arrival.
        std::function<void(int tone, Clock::time_point arrived)> answer;
        std::function<void(int group)> chooseGroup;
        std::function<bool()> anotherWindowInFront;
        std::function<void(const QString&)> say;
        std::function<void()> notSaved;
    };
    CMidiAnswers(QMenu& systemMenu, Handlers handlers, QObject* parent);
    ~CMidiAnswers() override;

    // Names the menu and its entries in the interface's language.
    void Name();
    // A message from the input, on the window's thread.
    void Take(const MidiMessage& message);

private:
    void OnNote(const MidiNote& note, Clock::time_point arrived);
    void OnPorts(std::vector<std::string> ports);
    void FillMenu();
    void Choose(const MidiChoice& choice);

    Handlers m_handlers;
    MidiChoice m_choice;
    std::vector<std::string> m_ports;
    // The bytes of each port opened, read as one stream.
    std::map<int, CMidiNoteParser> m_parsers;
    QMenu* m_menu; // in the system menu, owned by it
    QAction* m_every = nullptr;
    QAction* m_off = nullptr;
    QActionGroup* m_choiceOfOne = nullptr;
    // Last: its thread hands events to the members above until it is gone.
    std::unique_ptr<CMidiInput> m_input;
};
