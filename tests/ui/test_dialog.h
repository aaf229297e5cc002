// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small dialog of every control kind, with a routing table, that records what the framework
// hands it.

#include "platform/dialog/dialog.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <array>
#include <utility>
#include <vector>

// A static dialog template and a routing table drive CTestDialog, whose overrides append what the
// framework passes them to public members before doing their normal work. Tests read those vectors
// and counters afterwards. Commands reach the counters through kTestDialogRoutes, while load, save
// and init calls share one list so that their relative order can be checked. The edit pointers
// start out null and are handed to BindControl in DoDataExchange, which has to happen before
// OnInitDialog uses the score field.
inline constexpr int kStartId = 10;
inline constexpr int kNameEditId = 11;
inline constexpr int kScoreEditId = 12;
inline constexpr int kCheckId = 13;
inline constexpr int kOwnerDrawId = 14;
inline constexpr int kHiddenId = 15;
inline constexpr int kComboId = 16;
inline constexpr int kAboutId = 17;
inline constexpr unsigned kAboutCommand = 0x0010;

// The length is spelled out, so it must grow with the rows: too many rows fail to compile, and too
// few leave empty controls at the end.
inline constexpr std::array<DialogControl, 14> kTestControls{{
    {kIdOk, ControlKind::DefaultPushButton, u"E&xit", 160, 120, 50, 14, StyleTabStop},
    {kStartId, ControlKind::PushButton, u"Start", 7, 7, 50, 14, StyleTabStop},
    {kNameEditId, ControlKind::Edit, u"", 7, 25, 100, 14,
     StyleTabStop | StyleBorder | StyleCentered | StyleAutoHScroll},
    {kScoreEditId, ControlKind::Edit, u"", 7, 45, 60, 14,
     StyleTabStop | StyleBorder | StyleCentered | StyleReadOnly | StyleNumber},
    {kCheckId, ControlKind::CheckBox, u"Do", 7, 65, 40, 10, StyleTabStop},
    {kOwnerDrawId, ControlKind::OwnerDrawButton, u"1", 60, 65, 9, 40, StyleTabStop},
    {kHiddenId, ControlKind::PushButton, u"Hidden", 7, 110, 50, 14,
     StyleTabStop | StyleHidden | StyleDisabled},
    {kComboId, ControlKind::ComboBox, u"", 7, 130, 100, 60,
     StyleTabStop | StyleVScroll | StyleSort},
    {kAboutId, ControlKind::DefaultPushButton, u"About...", 100, 120, 50, 14, StyleTabStop},
    {kNoControlId, ControlKind::Static, u"&Name && more", 120, 7, 80, 8, StyleNone},
    {kNoControlId, ControlKind::Static, u"A&B", 120, 20, 60, 8, StyleNoPrefix},
    {kNoControlId, ControlKind::Static, u"Centred", 120, 30, 60, 8, StyleCentered},
    {kNoControlId, ControlKind::Icon, u"", 120, 40, 21, 20, StyleNone},
    {kNoControlId, ControlKind::GroupBox, u"Options", 2, 2, 150, 100, StyleNone},
}};

inline constexpr DialogTemplate kTestTemplate{
    900, u"Test window", 0, 0, 220, 150, u"MS Shell Dlg", 8, kTestControls, nullptr,
};

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(kTestTemplate) {}

    std::vector<std::pair<int, ControlEvent>> commands; // every command OnCommand saw
    std::vector<unsigned> sysCommands;
    // These point to string literals, so compare their text: equal literals need not share an
    // address.
    std::vector<const char*> calls; // "load", "save", "init" in the order they came
    int startClicks = 0;
    int hiddenClicks = 0;
    int nameChanges = 0;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_scoreEdit = nullptr;

protected:
    // Qt's parent owns the button and deletes it. The object name gives a test something to find
    // it by.
    QWidget* CreateOwnerDrawButton(const DialogControl&, QWidget* parent) override {
        auto* button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("ownerDrawn"));
        return button;
    }

    // Both directions go through here, so the pointers are bound again on a save as well as on a
    // load.
    void DoDataExchange(bool saveAndValidate) override {
        calls.push_back(saveAndValidate ? "save" : "load");
        BindControl(kNameEditId, m_nameEdit);
        BindControl(kScoreEditId, m_scoreEdit);
    }

    bool OnInitDialog() override {
        calls.push_back("init");
        // Without a system menu the entry is skipped and the rest of the setup still runs.
        if (QMenu* menu = GetSystemMenu()) {
            menu->addSeparator();
            menu->addAction(QStringLiteral("&About Test..."))->setData(kAboutCommand);
        }
        // Dereferences the bound pointer, so a load must have come first.
        m_scoreEdit->setText(QStringLiteral("0 / 0"));
        return CDialog::OnInitDialog();
    }

    // Defined below the routing table, because its body needs the table and the table's lambdas
    // need the complete class.
    bool OnCommand(int id, ControlEvent event) override;

    void OnSysCommand(unsigned commandId) override {
        sysCommands.push_back(commandId);
        CDialog::OnSysCommand(commandId);
    }
};

// The window's routing table: one entry per control id and event.
inline constexpr CommandRoute<CTestDialog> kTestDialogRoutes[] = {
    {kStartId, ControlEvent::Clicked, [](CTestDialog& dlg) { ++dlg.startClicks; }},
    {kHiddenId, ControlEvent::Clicked, [](CTestDialog& dlg) { ++dlg.hiddenClicks; }},
    {kNameEditId, ControlEvent::Changed, [](CTestDialog& dlg) { ++dlg.nameChanges; }},
};

inline bool CTestDialog::OnCommand(int id, ControlEvent event) {
    // Recorded before routing, so a command that no route takes is listed too.
    commands.emplace_back(id, event);
    // The base class sees the command just when DispatchCommand returns false.
    return DispatchCommand<CTestDialog>(kTestDialogRoutes, *this, id, event) ||
           CDialog::OnCommand(id, event);
}
