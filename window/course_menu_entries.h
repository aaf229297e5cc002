// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// "Course" (ticked while on, kept as Course=on) and the submenu of the tone group it starts from
// (kept as CourseStart=, the group's stem; La until chosen) in the window menu. Each choice is
// kept as the user's own setting; a settings file that cannot be written is reported through
// `notSaved`, and the choice holds until the trainer closes.
class CCourseMenuEntries : public QObject {
public:
    struct Handlers {
        std::function<void(bool on)> turned;
        std::function<void(int group)> startChosen;
        std::function<void()> notSaved;
    };
    CCourseMenuEntries(QMenu& systemMenu, Handlers handlers, QObject* parent);

    int StartGroup() const { return m_startGroup; }
    // Whether the settings left the course on; ticks the entry without telling `turned`.
    bool TakeUpFromSettings();
    // The start the course has, and whether another can still be chosen (only before its first
    // answer: after it, the log says where it started).
    void ShowStart(int group, bool choosable);
    void SetStartChoosable(bool choosable);
    // Asks for the start in a window of its own over `parent`, without waiting for the answer.
    void AskStart(QWidget* parent);
    void Name(int language);

private:
    Handlers m_handlers;
    int m_startGroup = 9;
    int m_language = 1;
    QAction* m_on;  // in the system menu, owned by it
    QMenu* m_start; // likewise
};
