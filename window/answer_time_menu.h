// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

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
    void Name(int language);
    // The window the course judges by when the answer time is Off, while the course is on (none
    // when it is off): shown beside "Off", which the course does not leave without a window.
    void ShowCourseWindow(std::optional<std::chrono::milliseconds> window);

private:
    Handlers m_handlers;
    std::chrono::milliseconds m_initial{0};
    std::optional<std::chrono::milliseconds> m_courseWindow;
    int m_language = 1;
    QMenu* m_menu; // in the system menu, owned by it
};
