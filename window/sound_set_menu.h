// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/registers.h"
#include "core/set_mix.h"
#include "core/sound_folder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QActionGroup;
class QMenu;
class QWidget;

// The recording sets: the one being played (the settings' Path), the mix of sets (MixSets=),
// the set of the open question, and the window menu's Sound submenu that chooses among them.
// The menu lists the sets beside the one being played each time it opens, the first few by name
// with "More..." for the rest, and "Mix sets..." with two or more. Choices are kept as the
// user's own settings; what cannot be done or kept is told through `tell`.
class CSoundSetMenu : public QObject {
public:
    struct Handlers {
        // Tells the user, in a box.
        std::function<void(const QString& text)> tell;
        // The texts of a set that cannot be switched to, and of a choice that cannot be kept, in
        // the window's language.
        std::function<QString()> notSwitchedText;
        std::function<QString()> notSavedText;
    };
    // `window` is the parent of the menu's dialogs; `draw` draws the question's set from the mix.
    CSoundSetMenu(QWidget& window, std::function<int(int)> draw, Handlers handlers);

    // Adds the Sound submenu to the window menu.
    void AddTo(QMenu& systemMenu);
    void SetTitle(const QString& title);

    // The set being played, as the settings name it; and the mix the settings remember, of the
    // sets beside it. Names that are not plain folder names are never looked up; a set that no
    // longer holds every recording is left out, and with fewer than two left there is no mix.
    void UseSetting(const std::string& folder);
    void ReadMix();

    const CSoundFolder& Current() const { return m_current; }
    // Draws the question's set from the mix (or takes the set being played when there is none)
    // and its octave from those chosen that the set holds, as DrawRegister does: every play of
    // the question until the next one comes from them.
    void BeginQuestion(const RegisterChoice& choice, DrawFor purpose);
    const CSoundFolder& QuestionSet() const;
    int QuestionOctave() const { return m_questionOctave; }
    // The instrument family the question's set names (FamilyOf), for its rows.
    const std::string& QuestionFamily() const { return m_questionFamily; }
    // The sets the current one is among, its own included: where a set is held out from.
    std::vector<std::filesystem::path> SetsBeside() const { return m_current.SetsBeside(); }

private:
    void Fill();
    void ChooseFromList();
    void Choose(const std::string& folder);
    void AddMixEntry(QActionGroup& choiceOfOne);
    void ChooseMix();
    void EndMix();
    void SaveMix();

    QWidget& m_window;
    Handlers m_handlers;
    CSoundFolder m_current;
    CSetMix m_mix;
    std::function<int(int)> m_draw;
    std::optional<CSoundFolder> m_questionSet;
    int m_questionOctave = kCatalogueOctave;
    std::string m_questionFamily;
    QMenu* m_menu = nullptr; // in the system menu, owned by it
};
