// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QMenu;

// The window menu's "Answer time": a choice of one of the answer windows on offer (Off, 1.5 s,
// 2 s, 3 s, 5 s), as the settings left it (AnswerTime=, in milliseconds; anything not on offer is
// Off). A choice is kept as the user's own setting; a settings file that cannot be written is
// reported through `notSaved`, and the choice holds until the trainer closes.
class CAnswerTimeMenu : public QObject {
public:
    struct Handlers {
        std::function<void(std::chrono::milliseconds)> chosen;
        std::function<void()> notSaved;
    };
    CAnswerTimeMenu(QMenu& systemMenu, Handlers handlers, QObject* parent);

    // The setting's window when the trainer started.
    std::chrono::milliseconds Initial() const { return m_initial; }
    // Names the menu and its entries in the interface's language.
    void Name();

private:
    Handlers m_handlers;
    std::chrono::milliseconds m_initial{0};
    QMenu* m_menu; // in the system menu, owned by it
};
