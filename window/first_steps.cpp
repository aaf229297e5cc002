// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "window/control_ids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

// The window menu opens from the Menu button as well as from the context menu and its keys; its
// Close entry comes last, after the entries of the program.
void CAurisDlg::AddMenuButton() {
    QMenu* systemMenu = GetSystemMenu();
    for (QAction* action : systemMenu->actions()) {
        if (action->data().toUInt() == kScClose) {
            systemMenu->removeAction(action);
            systemMenu->addSeparator();
            systemMenu->addAction(action);
            break;
        }
    }
    QPushButton* menuButton = nullptr;
    BindControl(kIdMenuButton, menuButton);
    menuButton->setMenu(systemMenu);
    // The first step's hint gives way to "Press Start" once a tone is ticked.
    for (QCheckBox* check : m_toneChecks) {
        connect(check, &QCheckBox::toggled, this, [this] {
            if (m_statusEdit->text() == FirstStepText()) {
                SayPressStart();
            }
        });
    }
}

// With no tone ticked and no course, Start could only ask for a tone: the status line says what
// to do first instead.
void CAurisDlg::SayPressStart() {
    const TickedGroups ticked = Ticked();
    if (m_session.CourseOn() || std::ranges::find(ticked, true) != ticked.end()) {
        SetStatus(MsgPressStartButton);
        return;
    }
    m_statusEdit->setText(FirstStepText());
}

QString CAurisDlg::FirstStepText() const {
    return tr("First tick one or more tones under \"Tone Selection\", or turn on \"Course\" under "
              "\"Menu\"; then press \"Start\".");
}
