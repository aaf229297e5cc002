// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/midi_answers.h"

#include "core/tone_vocabulary.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// Turns the bytes a MIDI input delivers into answers and keeps a menu for picking that input. The
// input's callbacks only queue copies to the window's thread, where each port's bytes run through
// that port's own parser and the notes pressed go out through the handlers. The choice is read
// from the settings at construction and given to the menu and the input; after that it changes
// only in Choose, which passes it to both the input and the settings.
constexpr char kMidiInputValueName[] = "MidiInput";
constexpr std::size_t kMidiInputBufferSize = 1024;
constexpr std::string_view kPortPrefix = "port:";

// The name must be non-empty: "port:Keys" gives the port "Keys", while a bare "port:" is no longer
// than the prefix and falls through to the default choice, as does a missing or unknown text.
MidiChoice ReadMidiChoice() {
    CSettingsStore settings;
    if (!settings.OpenKey()) {
        return {};
    }
    const std::optional<std::string> text =
        settings.QueryValue(kMidiInputValueName, kMidiInputBufferSize);
    if (text == "off") {
        return {MidiChoice::Kind::Off, {}};
    }
    if (text && text->starts_with(kPortPrefix) && text->size() > kPortPrefix.size()) {
        return {MidiChoice::Kind::One, text->substr(kPortPrefix.size())};
    }
    return {};
}

std::string SettingOf(const MidiChoice& choice) {
    switch (choice.kind) {
    case MidiChoice::Kind::One:
        return std::string(kPortPrefix) + choice.port;
    case MidiChoice::Kind::Off:
        return "off";
    case MidiChoice::Kind::All:
        break;
    }
    return "all";
}

} // namespace

CMidiAnswers::CMidiAnswers(QMenu& systemMenu, Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_choice(ReadMidiChoice()),
      m_menu(systemMenu.addMenu(QString())) {
    // No ports have been reported yet, so a remembered port gets its entry from m_choice alone.
    FillMenu();
    // Told on the input's thread; handled on the window's.
    m_input = std::make_unique<CMidiInput>(
        CMidiInput::Handlers{
            [this](const MidiMessage& message) {
                // Queued with this object as context, so a call still waiting when the object is
                // destroyed is dropped. The message is captured by value because the call runs
                // after the callback has returned.
                QMetaObject::invokeMethod(
                    this, [this, message] { Take(message); }, Qt::QueuedConnection);
            },
            [this](const std::vector<std::string>& ports) {
                QMetaObject::invokeMethod(
                    this, [this, ports] { OnPorts(ports); }, Qt::QueuedConnection);
            },
            [this](const std::string& port) {
                QMetaObject::invokeMethod(
                    this,
                    [this, port] {
                        m_handlers.say(
                            QCoreApplication::translate("CAurisDlg", "The MIDI input %1 is gone.")
                                .arg(QString::fromStdString(port)));
                    },
                    Qt::QueuedConnection);
            }},
        m_choice);
}

CMidiAnswers::~CMidiAnswers() = default;

void CMidiAnswers::Take(const MidiMessage& message) {
    // The parser is created on a port's first message and kept, so a note split between two
    // messages is still completed.
    CMidiNoteParser& parser = m_parsers[message.port];
    for (std::size_t index = 0; index < message.size; ++index) {
        if (const std::optional<MidiNote> note = parser.Feed(message.bytes[index])) {
            OnNote(*note, message.arrived);
        }
    }
}

void CMidiAnswers::OnNote(const MidiNote& note, Clock::time_point arrived) {
    // Releases are dropped here, or letting go of a key would act a second time.
    if (!note.on || m_handlers.anotherWindowInFront()) {
        return;
    }
    const int group = ToneGroupOfMidiNote(note.note);
    if (m_handlers.testMode()) {
        m_handlers.chooseGroup(group);
        m_handlers.answer(ToneIndex(group, 1), arrived);
        return;
    }
    if (const std::optional<int> tone = m_handlers.onlyAnswer(group)) {
        m_handlers.answer(*tone, arrived);
        return;
    }
    m_handlers.chooseGroup(group);
}

void CMidiAnswers::OnPorts(std::vector<std::string> ports) {
    m_ports = std::move(ports);
    FillMenu();
}

// Every input, none, then each port on offer; a port chosen that is not there now stays on
// offer, so that the choice shows.
void CMidiAnswers::FillMenu() {
    m_menu->clear();
    // Clearing the menu deletes its actions but not the group, which is a child of the menu;
    // without this each refill would leave another group behind.
    delete m_choiceOfOne;
    m_choiceOfOne = new QActionGroup(m_menu);
    const auto addEntry = [this](const QString& text, const MidiChoice& choice) {
        QAction* entry = m_menu->addAction(text);
        entry->setCheckable(true);
        entry->setActionGroup(m_choiceOfOne);
        // Setting the mark does not emit triggered, so a refill never runs Choose.
        entry->setChecked(choice == m_choice);
        connect(entry, &QAction::triggered, this, [this, choice] { Choose(choice); });
        return entry;
    };
    m_every = addEntry(QString(), {MidiChoice::Kind::All, {}});
    m_off = addEntry(QString(), {MidiChoice::Kind::Off, {}});
    std::vector<std::string> offered = m_ports;
    if (m_choice.kind == MidiChoice::Kind::One &&
        std::find(offered.begin(), offered.end(), m_choice.port) == offered.end()) {
        // Only the local copy grows: with "A" chosen and "B" reported, the menu lists A, then B,
        // while m_ports stays B.
        offered.insert(offered.begin(), m_choice.port);
    }
    if (!offered.empty()) {
        m_menu->addSeparator();
    }
    for (const std::string& port : offered) {
        addEntry(QString::fromStdString(port), {MidiChoice::Kind::One, port});
    }
    Name();
}

void CMidiAnswers::Choose(const MidiChoice& choice) {
    m_choice = choice;
    m_input->Choose(choice);
    // A failed write leaves the new choice in force for this run.
    if (!CSettingsStore::WriteUserValue(kMidiInputValueName, SettingOf(choice))) {
        m_handlers.notSaved();
    }
}

void CMidiAnswers::Name() {
    m_menu->setTitle(QCoreApplication::translate("CAurisDlg", "MIDI keyboard"));
    m_every->setText(QCoreApplication::translate("CAurisDlg", "Every MIDI input"));
    m_off->setText(QCoreApplication::translate("CAurisDlg", "No MIDI input"));
}
