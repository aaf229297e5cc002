// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/fits_screen.h"

#include <QAbstractScrollArea>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace {

// Room a window manager takes around a window: its frame and title bar.
constexpr QSize kFrameAllowance(16, 40);

// The class name comes first because the tests look for fragments such as "cut short: QLabel"; the
// object name and the quoted text follow only when they are not empty, as in QPushButton okButton
// "OK".
std::string Describe(const QWidget& widget, const QString& text = {}) {
    std::string name = widget.metaObject()->className();
    if (!widget.objectName().isEmpty()) {
        name += " " + widget.objectName().toStdString();
    }
    if (!text.isEmpty()) {
        name += " \"" + text.toStdString() + "\"";
    }
    return name;
}

// A caption as drawn: "&&" shows one "&", a single "&" marks the access key and is not drawn.
QString Drawn(QString text) {
    // The doubled ampersand is parked as a control character before single ones are removed, else
    // both halves would vanish: "R&&D && &Co" comes out as "R&D & Co".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Width in pixels of the widest line as drawn in the widget's own font. Lines count separately, so
// a caption with line breaks needs only the room of its longest one; an empty text gives 0.
int TextWidth(const QWidget& widget, const QString& text) {
    int widest = 0;
    for (const QString& line : Drawn(text).split(u'\n')) {
        widest = std::max(widest, QFontMetrics(widget.font()).horizontalAdvance(line));
    }
    return widest;
}

bool LabelClipped(const QLabel& label) {
    if (label.text().isEmpty()) {
        return false;
    }
    // A wrapped label can trade width for height, so the question is whether the lines it needs at
    // its present width fit its present height; its size hint would assume some other width.
    if (label.wordWrap()) {
        return label.heightForWidth(label.width()) > label.height();
    }
    const QSize needed = label.sizeHint();
    return needed.width() > label.width() || needed.height() > label.height();
}

// Where the caption may be drawn, against the caption's width.
bool ButtonClipped(const QAbstractButton& button) {
    // A button without a caption, such as one showing only an icon, has nothing to cut short.
    if (button.text().isEmpty()) {
        return false;
    }
    QStyleOptionButton option;
    // Takes over the button's state, rectangle and font metrics but not its caption, which is why
    // the text is set separately.
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int room = 0;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QPushButton*>(&button) == nullptr) {
        // For other kinds of button no contents rectangle is chosen here, so the width the button
        // itself asks for stands in for the measurement.
        return button.sizeHint().width() > button.width();
    }
    const QRect area = button.style()->subElementRect(contents, &option, &button);
    // A push button's contents rectangle is the room itself. For a check box or radio button only
    // its left edge counts, since the caption may run from there to the widget's right edge:
    // contents starting at 20 in a 90 pixel check box leave 70.
    room = contents == QStyle::SE_PushButtonContents ? area.width() : button.width() - area.left();
    if (!button.icon().isNull()) {
        // The icon shares the contents with the caption, so its width and a gap of 4 pixels are
        // taken off.
        room -= button.iconSize().width() + 4;
    }
    return TextWidth(button, button.text()) > room;
}

bool GroupBoxTitleClipped(const QGroupBox& box) {
    if (box.title().isEmpty()) {
        return false;
    }
    // The style places the title from this option alone, so it needs the text and the sub-controls
    // as well as what initFrom copies.
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // Two ways to lose the end of a title: its rectangle runs past the box, or it is narrower than
    // the text. QRect::right() is the last column inside, so in a box 200 wide 199 still fits and
    // 200 does not.
    return label.right() >= box.width() || TextWidth(box, box.title()) > label.width();
}

// The chart draws its title and axis labels as text items, shortened with an ellipsis when they
// have no room.
std::vector<QString> ShortenedChartTexts(const QChartView& view) {
    std::vector<QString> shortened;
    if (view.scene() == nullptr) {
        return shortened;
    }
    // The scene also lists hidden items and items nested in others, hence the visibility test
    // below. Three full stops and the single ellipsis character both count as shortening, so a
    // chart text that contains either by design would be reported too.
    for (const QGraphicsItem* item : view.scene()->items()) {
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) {
            const QString plain = text->toPlainText();
            if (text->isVisible() &&
                (plain.contains(QStringLiteral("...")) || plain.contains(QChar(0x2026)))) {
                shortened.push_back(plain);
            }
        }
    }
    return shortened;
}

// True only for a direct child of the viewport, the widget that scrolls. Anything deeper is still
// held to its own parent's rectangle.
bool InsideScrolledContents(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    const auto* area = parent != nullptr
                           ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
                           : nullptr;
    return area != nullptr && area->viewport() == parent;
}

} // namespace

std::vector<std::string> ScreenFitFaults(const QWidget& window, const QRect& screen) {
    std::vector<std::string> faults;
    const QRect frame = window.frameGeometry();
    // The frame may be reported without decorations, so the inner size must also leave the
    // allowance free: on a 1024 x 600 screen at most 1008 x 560.
    if (!screen.contains(frame) || window.width() > screen.width() - kFrameAllowance.width() ||
        window.height() > screen.height() - kFrameAllowance.height()) {
        faults.push_back("the window " + Describe(window, window.windowTitle()) + " at " +
                         std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                         std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                         " does not fit the screen");
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // The search is recursive and also finds child dialogs, which are windows of their own,
        // and widgets hidden by themselves or by an ancestor below the window.
        if (widget->isWindow() || !widget->isVisibleTo(&window)) {
            continue;
        }
        const QWidget* parent = widget->parentWidget();
        // Geometry is in the parent's coordinates, so it compares directly with the parent's
        // rectangle. The parent cannot be null, as the widget was found below the window.
        if (!InsideScrolledContents(*widget) && !parent->rect().contains(widget->geometry())) {
            faults.push_back(Describe(*widget) + " lies outside " + Describe(*parent));
        }
        // The checks from here on are independent of the one above: a widget that is both
        // misplaced and cut short gives two lines.
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label && LabelClipped(*label)) {
            faults.push_back("cut short: " + Describe(*label, label->text()));
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
            button && ButtonClipped(*button)) {
            faults.push_back("cut short: " + Describe(*button, button->text()));
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(widget);
            box && GroupBoxTitleClipped(*box)) {
            faults.push_back("cut short: " + Describe(*box, box->title()));
        }
        if (const auto* chart = qobject_cast<const QChartView*>(widget)) {
            for (const QString& text : ShortenedChartTexts(*chart)) {
                faults.push_back("cut short in a chart: \"" + text.toStdString() + "\"");
            }
        }
    }
    return faults;
}
