// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;

// "Keep progress", "Forget progress..." and "Progress..." in the window menu. Keeping is on
// unless the settings say Progress=off; unticking it is kept as the user's own setting (a
// settings file that cannot be written is reported through `notSaved`).
class CProgressMenuEntries : public QObject {
public:
    struct Handlers {
        std::function<void(bool keep)> keep;
        std::function<void()> forget;
        std::function<void()> show;
        std::function<void()> notSaved;
    };
    CProgressMenuEntries(QMenu& systemMenu, Handlers handlers, QObject* parent);

    // Whether the settings ask for answers to be kept.
    static bool KeepingSetting();
    void Name();

private:
    Handlers m_handlers;
    QAction* m_keep; // these in the system menu, owned by it
    QAction* m_forget;
    QAction* m_show;
};
