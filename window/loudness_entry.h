// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;

// "Vary loudness" in the window menu, as the settings left it (VaryLoudness=on): when ticked,
// each play is a random 0 to 6 dB quieter, so that loudness cannot tell one recording from
// another. The choice holds at once and is kept as the user's own setting; a settings file that
// cannot be written is reported through `notSaved`.
class CLoudnessEntry : public QObject {
public:
    CLoudnessEntry(QMenu& systemMenu, std::function<void()> notSaved, QObject* parent);

    bool On() const { return m_on; }
    void Name();

private:
    std::function<void()> m_notSaved;
    bool m_on = false;
    QAction* m_entry; // in the system menu, owned by it
};
