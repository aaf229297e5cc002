// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/dialog.h"

#include "platform/dialog/dialog_units.h"
#include "platform/dialog/screen_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace {

// The icon control shows the icon at the system's standard size, whatever its template size.
constexpr int kIconSize = 32;

// A static text shows "&x" as a mnemonic and "&&" as "&"; labels here draw plain text, so the
// markers are taken out unless the control asks for no prefix handling.
QString StaticText(const DialogControl& control, const QString& caption) {
    if (control.style & StyleNoPrefix) {
        return caption;
    }
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        text.append(caption[i]);
    }
    return text;
}

// Owner-drawn buttons count as push buttons: Enter on a focused frequency key sounds it rather
// than ending the program through the default button.
bool IsPushButtonKind(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::OwnerDrawButton;
}

// The controls whose captions come from the template and stay the template's own; the program
// sets the texts of the others (edit boxes, combo boxes, the colour buttons' digits).
bool HasTemplateCaption(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
           kind == ControlKind::CheckBox || kind == ControlKind::GroupBox ||
           kind == ControlKind::Static;
}

// The window a new dialog belongs over: its parent's, else the one active when it opens.
QWidget* HostWindow(const QWidget* dialog) {
    if (const QWidget* parent = dialog->parentWidget()) {
        return parent->window();
    }
    QWidget* active = QApplication::activeWindow();
    return active != dialog ? active : nullptr;
}

} // namespace

QString TranslatedText(const char* context, std::u16string_view text) {
    const QString source = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    if (context == nullptr || source.isEmpty()) {
        return source;
    }
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    // A fixed-size window with a title bar and a close box, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    Create();
    return exec();
}

void CDialog::Create() {
    if (m_created) {
        return;
    }
    m_created = true;

    // On a screen too small for the window at the template's font, the font, and with it the
    // whole layout, shrinks until the window fits.
    const QWidget* host = HostWindow(this);
    const QScreen* screen = host ? host->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen->availableGeometry().size() - kWindowFrameAllowance;
    setFont(FittingDialogFont(m_template.pointSize, m_template.cx, m_template.cy, area));
    setWindowTitle(TranslatedText(m_template.translationContext, m_template.caption));
    const DialogBaseUnits units = BaseUnitsOf(font());

    QWidget* previousTabStop = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const DialogControl& control : m_template.controls) {
        QWidget* widget = CreateControl(control);
        QRect geometry = DialogRectToPixels(units, control.x, control.y, control.cx, control.cy);
        if (control.kind == ControlKind::ComboBox) {
            // The template height includes the drop-down list; the closed box is one line.
            geometry.setHeight(widget->sizeHint().height());
        } else if (control.kind == ControlKind::Icon) {
            geometry.setSize(QSize(kIconSize, kIconSize));
        }
        widget->setGeometry(geometry);
        if (control.style & StyleHidden) {
            widget->hide();
        }
        if (control.style & StyleDisabled) {
            widget->setEnabled(false);
        }
        if (control.kind == ControlKind::GroupBox) {
            groupBoxes.push_back(widget);
        }
        if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy((control.style & StyleTabStop) ? Qt::StrongFocus
                                                                  : Qt::ClickFocus);
        }
        if (widget->focusPolicy() == Qt::StrongFocus) {
            if (previousTabStop) {
                setTabOrder(previousTabStop, widget);
            }
            previousTabStop = widget;
        }
        ConnectNotifications(control, widget);
        m_controls.emplace_back(control.id, widget);
    }
    // Group boxes frame the controls drawn over them.
    for (QWidget* groupBox : groupBoxes) {
        groupBox->lower();
    }

    setFixedSize(DialogRectToPixels(units, 0, 0, m_template.cx, m_template.cy).size());
    PlaceCentred();

    // Alt+Space opens the system menu at the window's corner, as on the system of the templates;
    // most window managers take that key for their own menu, so Shift+F10 and the Menu key open
    // it too, at the control that has the focus.
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this,
            [this] { GetSystemMenu()->popup(mapToGlobal(QPoint(0, 0))); });
    for (const QKeySequence& key :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* contextMenuKey = new QShortcut(key, this);
        connect(contextMenuKey, &QShortcut::activated, this, [this] { PopupSystemMenuAtFocus(); });
    }

    DoDataExchange(false);
    if (OnInitDialog()) {
        for (const auto& [id, widget] : m_controls) {
            if (widget->focusPolicy() == Qt::StrongFocus && !widget->isHidden() &&
                widget->isEnabled()) {
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

// Over the window it belongs to, or in the middle of the screen, and never off the screen's
// free area where the window fits it.
void CDialog::PlaceCentred() {
    const QWidget* host = HostWindow(this);
    const QRect area =
        (host ? host->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect over = host ? host->frameGeometry() : area;
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(over.center());
    placed.moveLeft(
        std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
    placed.moveTop(
        std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    move(placed.topLeft());
}

void CDialog::PopupSystemMenuAtFocus() {
    const QWidget* focus = focusWidget();
    const QPoint at =
        focus ? focus->mapToGlobal(QPoint(0, focus->height())) : mapToGlobal(QPoint(0, 0));
    GetSystemMenu()->popup(at);
}

void CDialog::Retranslate() {
    const char* context = m_template.translationContext;
    setWindowTitle(TranslatedText(context, m_template.caption));
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const DialogControl& control = m_template.controls[i];
        if (!HasTemplateCaption(control.kind)) {
            continue;
        }
        const QString caption = TranslatedText(context, control.caption);
        QWidget* widget = m_controls[i].second;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        } else if (auto* groupBox = qobject_cast<QGroupBox*>(widget)) {
            groupBox->setTitle(caption);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(StaticText(control, caption));
        }
    }
    if (m_systemMenu) {
        for (QAction* action : m_systemMenu->actions()) {
            if (action->data().toUInt() == kScClose) {
                action->setText(tr("&Close"));
            }
        }
    }
}

QWidget* CDialog::CreateControl(const DialogControl& control) {
    const unsigned style = control.style;
    const QString caption = TranslatedText(m_template.translationContext, control.caption);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(caption, this);
        // Enter is handled by the window (keyPressEvent), not by Qt's auto-default buttons.
        button->setAutoDefault(false);
        // Only the first default button of the template is the window's default.
        if (control.kind == ControlKind::DefaultPushButton && !m_defaultButton) {
            button->setDefault(true);
            m_defaultButton = button;
        }
        return button;
    }
    case ControlKind::OwnerDrawButton: {
        QWidget* widget = CreateOwnerDrawButton(control, this);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->setText(caption);
            button->setAutoDefault(false);
        }
        return widget;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, this);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(caption, this);
        edit->setReadOnly(style & StyleReadOnly);
        edit->setFrame(style & StyleBorder);
        if (style & StyleCentered) {
            edit->setAlignment(Qt::AlignCenter);
        }
        if (style & StyleNumber) {
            // Only typing is limited to digits; the program may still set any text.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        }
        return edit;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        // A sorted box orders only strings added at its end; strings inserted at a position keep
        // it. The program only inserts at positions, so the sort style asks nothing of Qt.
        return combo;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, this);
    case ControlKind::Static: {
        auto* label = new QLabel(StaticText(control, caption), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment((style & StyleCentered) ? Qt::AlignHCenter | Qt::AlignTop
                                                    : Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(windowIcon().pixmap(kIconSize, kIconSize));
        return label;
    }
    }
    return new QWidget(this);
}

void CDialog::ConnectNotifications(const DialogControl& control, QWidget* widget) {
    const int id = control.id;
    if (id == kNoControlId) {
        return;
    }
    if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Static ||
        control.kind == ControlKind::Icon) {
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { RouteCommand(id, ControlEvent::Clicked); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, id] { RouteCommand(id, ControlEvent::Changed); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Only a selection the user makes notifies, never one the program sets.
        connect(combo, &QComboBox::activated, this,
                [this, id] { RouteCommand(id, ControlEvent::SelectionChanged); });
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    if (id == kNoControlId) {
        return nullptr;
    }
    for (const auto& [controlId, widget] : m_controls) {
        if (controlId == id) {
            return widget;
        }
    }
    return nullptr;
}

void CDialog::EndDialog(int result) {
    done(result);
}

bool CDialog::RouteCommand(int id, ControlEvent event) {
    return OnCommand(id, event);
}

QMenu* CDialog::GetSystemMenu() {
    if (!m_systemMenu) {
        m_systemMenu = new QMenu(this);
        QAction* close = m_systemMenu->addAction(tr("&Close"));
        close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        close->setData(kScClose);
        connect(m_systemMenu, &QMenu::triggered, this,
                [this](QAction* action) { OnSysCommand(action->data().toUInt()); });
    }
    return m_systemMenu;
}

void CDialog::UpdateWindow() {
    repaint();
}

QWidget* CDialog::CreateOwnerDrawButton(const DialogControl&, QWidget* parent) {
    return new QPushButton(parent);
}

void CDialog::DoDataExchange(bool) {}

bool CDialog::OnInitDialog() {
    return true;
}

bool CDialog::OnCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) {
        return false;
    }
    if (id == kIdOk) {
        DoDataExchange(true);
        EndDialog(kIdOk);
        return true;
    }
    if (id == kIdCancel) {
        EndDialog(kIdCancel);
        return true;
    }
    return false;
}

void CDialog::OnSysCommand(unsigned commandId) {
    if ((commandId & 0xFFF0) == kScClose) {
        close();
    }
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter presses the focused push button and nothing else: on a check box or in an edit box
    // it does not end the window through the default button.
    QWidget* focus = focusWidget();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const auto& [id, widget] = m_controls[i];
        if (widget == focus && IsPushButtonKind(m_template.controls[i].kind)) {
            if (id != kNoControlId && widget->isEnabled()) {
                RouteCommand(id, ControlEvent::Clicked);
            }
            return;
        }
    }
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        PopupSystemMenuAtFocus();
    } else {
        GetSystemMenu()->popup(event->globalPos());
    }
    event->accept();
}

void CDialog::reject() {
    RouteCommand(kIdCancel, ControlEvent::Clicked);
}

void CDialog::accept() {
    RouteCommand(kIdOk, ControlEvent::Clicked);
}
