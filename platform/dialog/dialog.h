// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog_template.h"

#include <QDialog>

#include <span>
#include <string_view>
#include <vector>

class QMenu;
class QPushButton;

// What happened to a control; with the control's id it makes one command.
enum class ControlEvent { Clicked, Changed, SelectionChanged };

inline constexpr int kIdOk = 1;     // Exit/OK button id and end code
inline constexpr int kIdCancel = 2; // Escape / close box end code

// Commands of the system menu (the window's context menu). An entry's QAction carries its
// command id in data(); the window passes it to OnSysCommand.
inline constexpr unsigned kScClose = 0xF060;

// A modal dialog window built from a dialog template. Every control notification becomes a
// command (id, event) that goes through RouteCommand to OnCommand, where a window class looks
// it up in its one routing table.
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    int DoModal();                     // Create(), then the modal run; returns the end code
    void Create();                     // once: builds the controls from the template, runs
                                       // DoDataExchange(false), then OnInitDialog; tests call it
                                       // and show() instead of DoModal()
    QWidget* GetDlgItem(int id) const; // nullptr for an unknown id
    void EndDialog(int result);
    bool RouteCommand(int id, ControlEvent event); // every control notification goes through
                                                   // here to OnCommand; public so tests reach
                                                   // hidden controls
    QMenu* GetSystemMenu(); // our form of the system menu: the window's context menu
    void UpdateWindow();    // repaint what is pending, now
    // Sets the window title, the marked captions of the template and the system menu's own
    // entries again in the language now installed; a window calls it when its language changes.
    void Retranslate();

    QPushButton* DefaultButton() const { return m_defaultButton; }

protected:
    virtual QWidget* CreateOwnerDrawButton(const DialogControl& control, QWidget* parent);
    virtual void DoDataExchange(bool saveAndValidate);  // bind members with GetDlgItem
    virtual bool OnInitDialog();                        // true: focus goes to the first tab stop
    virtual bool OnCommand(int id, ControlEvent event); // default: kIdOk/kIdCancel end the run
    virtual void OnSysCommand(unsigned commandId);      // default: the standard entries

    // Data exchange helper: binds `member` to control `id`, which must be of class W.
    template <class W> void BindControl(int id, W*& member) {
        member = qobject_cast<W*>(GetDlgItem(id));
        Q_ASSERT_X(member != nullptr, "BindControl", "no control of that class with that id");
    }

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

public slots:
    void reject() override; // Escape and the close box: the Cancel command
    void accept() override; // the OK command

private:
    QWidget* CreateControl(const DialogControl& control);
    void ConnectNotifications(const DialogControl& control, QWidget* widget);
    void PopupSystemMenuAtFocus();
    void PlaceCentred();

    const DialogTemplate& m_template;
    bool m_created = false;
    std::vector<std::pair<int, QWidget*>> m_controls; // template order, ids may be kNoControlId
    QPushButton* m_defaultButton = nullptr;
    QMenu* m_systemMenu = nullptr;
};

// A text of the program in the language now installed: its translation in that context, or the
// text itself when there is none.
QString TranslatedText(const char* context, std::u16string_view text);

// One routing table per window class: one fixed entry per control id and event.
template <class Dlg> struct CommandRoute {
    int id;
    ControlEvent event;
    void (*handler)(Dlg&);
};

// Runs the handler of the entry for (id, event); false when the table has none.
template <class Dlg>
bool DispatchCommand(std::span<const CommandRoute<Dlg>> routes, Dlg& dlg, int id,
                     ControlEvent event) {
    for (const CommandRoute<Dlg>& route : routes) {
        if (route.id == id && route.event == event) {
            route.handler(dlg);
            return true;
        }
    }
    return false;
}
