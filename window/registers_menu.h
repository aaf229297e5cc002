// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/registers.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <vector>

class QMenu;

// The window menu's "Registers": the octaves the questions are drawn from (the catalogue's
// alone, the default, or any of octaves 2 to 6), and the one octave and the one recording set
// held out of training, which only "Test yourself" plays. Kept as the user's own settings
// (Octaves=, HoldOutOctave=, HoldOutSet=); a settings file that cannot be written is reported
// through `notSaved`, and the choice holds until the trainer closes.
class CRegistersMenu : public QObject {
public:
    struct Handlers {
        // The recording sets beside the one being played, its own included.
        std::function<std::vector<std::filesystem::path>()> setsBeside;
        std::function<void()> notSaved;
    };
    CRegistersMenu(QMenu& systemMenu, Handlers handlers, QObject* parent);

    const RegisterChoice& Choice() const { return m_choice; }
    // Names the menu in the interface's language; its entries are named as it opens.
    void Name();

private:
    void Fill();
    void ToggleOctave(int octave, bool on);
    void CatalogueOnly();
    void HoldOutOctave(std::optional<int> octave);
    void HoldOutSet(const std::string& name);
    void Save();

    Handlers m_handlers;
    RegisterChoice m_choice;
    QMenu* m_menu; // in the system menu, owned by it
};
