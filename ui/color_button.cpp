// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/color_button.h"

#include <QPainter>

#include <algorithm>

// Paints a push button entirely by itself, in seven colours that start from the system palette or
// from the caller. A change through SetColor() or SetChosen() stores the new value and schedules a
// paint. paintEvent() then gathers the widget's state into kOds* bits and hands them to
// DrawItem(), which puts down face, edges, caption, chosen frame and focus dots in that order,
// each over the last. The drawing helpers take their colours as ColorRef and convert them only
// when they paint.
CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    UseSystemColors();
}

CColorButton::CColorButton(ColorRef text, ColorRef face, QWidget* parent) : QPushButton(parent) {
    // The system colours must come first, as they fill all seven fields and would overwrite the
    // arguments. The disabled face stays the system's button colour here, not the given face.
    UseSystemColors();
    m_textColor = text;
    m_faceColor = face;
}

CColorButton::CColorButton(ColorRef text, ColorRef face, ColorRef disabled, QWidget* parent)
    : QPushButton(parent) {
    // As above, the defaults go in first; the four edge colours keep them.
    UseSystemColors();
    m_textColor = text;
    m_faceColor = face;
    m_disabledColor = disabled;
}

CColorButton::CColorButton(ColorRef text, ColorRef face, ColorRef disabled, ColorRef light,
                           ColorRef highlight, ColorRef shadow, ColorRef darkShadow,
                           QWidget* parent)
    : QPushButton(parent), m_textColor(text), m_faceColor(face), m_disabledColor(disabled),
      m_lightColor(light), m_highlightColor(highlight), m_shadowColor(shadow),
      m_darkShadowColor(darkShadow) {}

CColorButton::~CColorButton() = default;

void CColorButton::SetColor(ColorRef text, ColorRef face) {
    m_textColor = text;
    m_faceColor = face;
    Repaint();
}

void CColorButton::SetColor(ColorRef text, ColorRef face, ColorRef disabled) {
    // The longer overloads store their extra colours and pass the rest down, so the repaint is
    // requested once, after the last field is set.
    m_disabledColor = disabled;
    SetColor(text, face);
}

void CColorButton::SetColor(ColorRef text, ColorRef face, ColorRef disabled, ColorRef light,
                            ColorRef highlight, ColorRef shadow, ColorRef darkShadow) {
    m_lightColor = light;
    m_highlightColor = highlight;
    m_shadowColor = shadow;
    m_darkShadowColor = darkShadow;
    SetColor(text, face, disabled);
}

void CColorButton::SetChosen(bool chosen) {
    // Setting the same value again costs no repaint.
    if (chosen != m_chosen) {
        m_chosen = chosen;
        Repaint();
    }
}

void CColorButton::DrawItem(const DrawItemInfo& item) {
    QPainter& painter = item.painter;
    const unsigned state = item.itemState;
    const QRect itemRect = item.itemRect;
    // Four pixels in clears everything at the border: the edges take up to three pixels (0 to 2)
    // and the chosen frame covers pixels 2 and 3.
    const QRect focusRect = itemRect.adjusted(4, 4, -4, -4);
    // The resting caption sits one pixel up and left of the button's rectangle; the pressed one,
    // moved back by one, coincides with it.
    const QRect captionRect = itemRect.translated(-1, -1);
    const QRect pressedCaptionRect = captionRect.translated(1, 1);
    const QString caption = text();

    DrawFilledRect(painter, itemRect, (state & kOdsDisabled) ? m_disabledColor : m_faceColor);

    // Pressed takes precedence, so a held button loses the black outline that focus or default
    // would give it.
    if (state & kOdsSelected) {
        DrawFrame(painter, itemRect, FramePressed);
    } else if (state & (kOdsDefault | kOdsFocus)) {
        DrawFrame(painter, itemRect, FrameOutline | FrameRaised);
    } else {
        DrawFrame(painter, itemRect, FrameRaised);
    }

    if (state & kOdsDisabled) {
        // Engraved: a white copy one pixel right of (and, aligned, below) the grey caption.
        DrawButtonText(painter, pressedCaptionRect, caption, Rgb(255, 255, 255));
        // The grey copy must come second, or the white one would cover part of it.
        DrawButtonText(painter, captionRect, caption, Rgb(128, 128, 128));
    } else if (state & kOdsSelected) {
        DrawButtonText(painter, pressedCaptionRect, caption, m_textColor);
    } else {
        DrawButtonText(painter, captionRect, caption, m_textColor);
    }

    if (m_chosen) {
        // Four bars, each two pixels thick. QRect's bottom() and right() are the last pixel
        // inside, hence the -1: in a button 30 high, inside spans rows 2 to 27 and the lower bar
        // fills rows 26 and 27.
        const QRect inside = itemRect.adjusted(2, 2, -2, -2);
        DrawFilledRect(painter, {inside.topLeft(), QSize(inside.width(), 2)}, m_textColor);
        DrawFilledRect(painter, {inside.left(), inside.bottom() - 1, inside.width(), 2},
                       m_textColor);
        DrawFilledRect(painter, {inside.topLeft(), QSize(2, inside.height())}, m_textColor);
        DrawFilledRect(painter, {inside.right() - 1, inside.top(), 2, inside.height()},
                       m_textColor);
    }

    if (state & kOdsFocus) {
        DrawFocusRect(painter, focusRect);
    }
}

// The base class's paintEvent is not called, so the widget style adds no face or caption of its
// own. The state is read afresh at each paint.
void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    unsigned state = 0;
    if (isDown()) {
        state |= kOdsSelected;
    }
    if (!isEnabled()) {
        state |= kOdsDisabled;
    }
    if (hasFocus()) {
        state |= kOdsFocus;
    }
    if (isDefault()) {
        state |= kOdsDefault;
    }
    DrawItem({painter, state, rect()});
}

void CColorButton::UseSystemColors() {
    // Read once: a later change of the system palette does not reach this button.
    const QPalette& systemColors = palette();
    // The Active group is named explicitly, so a button created while disabled or in an inactive
    // window still starts with the normal colours.
    m_textColor = FromQColor(systemColors.color(QPalette::Active, QPalette::ButtonText));
    m_faceColor = FromQColor(systemColors.color(QPalette::Active, QPalette::Button));
    m_disabledColor = m_faceColor;
    m_lightColor = FromQColor(systemColors.color(QPalette::Active, QPalette::Midlight));
    m_highlightColor = FromQColor(systemColors.color(QPalette::Active, QPalette::Light));
    m_shadowColor = FromQColor(systemColors.color(QPalette::Active, QPalette::Dark));
    m_darkShadowColor = FromQColor(systemColors.color(QPalette::Active, QPalette::Shadow));
}

void CColorButton::Repaint() {
    update();
}

// The rectangle is a copy that shrinks by one pixel after each ring except the last. Outline with
// raised gives black at pixel 0, highlight and dark shadow at pixel 1, light and shadow at pixel
// 2.
void CColorButton::DrawFrame(QPainter& painter, QRect rect, unsigned style) const {
    // Edges in the order top, left, bottom, right; where two meet at the top-right and
    // bottom-left corners the later one wins.
    const auto drawEdges = [&](const QRect& r, ColorRef topLeft, ColorRef bottomRight) {
        const int left = r.left();
        const int top = r.top();
        const int right = r.left() + r.width(); // exclusive, as the end points of lines are
        const int bottom = r.top() + r.height();
        DrawLine(painter, {left, top}, {right, top}, topLeft);
        DrawLine(painter, {left, top}, {left, bottom}, topLeft);
        DrawLine(painter, {left, bottom - 1}, {right, bottom - 1}, bottomRight);
        DrawLine(painter, {right - 1, top}, {right - 1, bottom}, bottomRight);
    };
    const ColorRef black = Rgb(0, 0, 0);
    if (style & FrameOutline) {
        drawEdges(rect, black, black);
        rect.adjust(1, 1, -1, -1);
    }
    if (style & FrameRaised) {
        drawEdges(rect, m_highlightColor, m_darkShadowColor);
        rect.adjust(1, 1, -1, -1);
        drawEdges(rect, m_lightColor, m_shadowColor);
    }
    if (style & FramePressed) {
        drawEdges(rect, m_darkShadowColor, m_darkShadowColor);
        rect.adjust(1, 1, -1, -1);
        drawEdges(rect, m_shadowColor, m_shadowColor);
    }
}

void CColorButton::DrawLine(QPainter& painter, QPoint from, QPoint to, ColorRef color) const {
    // A 1-pixel line that, like the platform's LineTo, leaves its end point unpainted. The
    // frame draws only horizontal and vertical lines, which are plain pixel runs.
    const QColor penColor = ToQColor(color);
    if (from.y() == to.y() && from.x() != to.x()) {
        // The last painted pixel is one short of the end in either direction: 0 to 10 paints 0 to
        // 9, and 10 to 0 paints 10 down to 1. A line of no length matches neither branch and
        // paints nothing.
        const int last = to.x() + (from.x() < to.x() ? -1 : 1);
        painter.fillRect(QRect(QPoint(std::min(from.x(), last), from.y()),
                               QPoint(std::max(from.x(), last), from.y())),
                         penColor);
    } else if (from.x() == to.x() && from.y() != to.y()) {
        const int last = to.y() + (from.y() < to.y() ? -1 : 1);
        painter.fillRect(QRect(QPoint(from.x(), std::min(from.y(), last)),
                               QPoint(from.x(), std::max(from.y(), last))),
                         penColor);
    }
}

void CColorButton::DrawFilledRect(QPainter& painter, const QRect& rect, ColorRef color) const {
    painter.fillRect(rect, ToQColor(color));
}

void CColorButton::DrawButtonText(QPainter& painter, const QRect& rect, const QString& caption,
                                  ColorRef color) const {
    const unsigned style = m_buttonStyle;
    // Only the multiline style breaks the caption at newlines; otherwise it is one entry whatever
    // it contains.
    const QStringList lines = (style & kBsMultiline) ? caption.split(u'\n') : QStringList{caption};
    const int lineCount = static_cast<int>(lines.size());
    const int lineHeight = painter.fontMetrics().height();

    // The centred start is measured from 0, not from the rectangle's top: a pressed caption
    // moves right but not down unless it is top- or bottom-aligned.
    const int centredY = (rect.height() - lineCount * lineHeight) / 2 - 1;
    int y = centredY;
    if (style & kBsTop) {
        y = rect.top() + 2;
    }
    if (style & kBsBottom) {
        y = rect.top() + rect.height() - lineCount * lineHeight - 2;
    }
    // kBsVCenter is the top and bottom bits together, so both branches above have already run.
    // Comparing the whole mask here puts the centred start back.
    if ((style & kBsVCenter) == kBsVCenter) {
        y = centredY;
    }

    int format = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    // kBsCenter is likewise left and right combined, so it has to be tested before either bit
    // alone.
    if ((style & kBsCenter) == kBsCenter) {
        format = Qt::AlignHCenter | Qt::AlignTop;
    } else if (style & kBsLeft) {
        format = Qt::AlignLeft | Qt::AlignTop;
    } else if (style & kBsRight) {
        format = Qt::AlignRight | Qt::AlignTop;
    }

    // Saving here keeps the pen and the clip from reaching the focus rectangle, which is drawn
    // later with the same painter.
    painter.save();
    painter.setPen(ToQColor(color));
    painter.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < lineCount; ++i) {
        // The corners are inclusive and leave three pixels free on each side: a button 80 wide
        // gives x from 3 to 76.
        const QRect box(QPoint(rect.left() + 3, y + i * lineHeight),
                        QPoint(rect.left() + rect.width() - 3 - 1, y + (i + 1) * lineHeight - 1));
        // Each line is clipped to its box, as the platform's text drawing does.
        painter.setClipRect(box);
        painter.drawText(box, format, lines[i]);
    }
    painter.restore();
}

void CColorButton::DrawFocusRect(QPainter& painter, const QRect& rect) const {
    // The platform's dotted focus rectangle: every other pixel of the border inverted, in a
    // pattern anchored at the button's origin.
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    painter.save();
    // XOR with white flips each colour channel, so the dots contrast with most faces, but a pixel
    // painted twice returns to its old colour. The loops below must therefore visit each pixel
    // once.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor invert(Qt::white);
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) {
            painter.fillRect(QRect(x, y, 1, 1), invert);
        }
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // In a rectangle one pixel high, top and bottom are the same row, and a second pass would
        // undo the first.
        if (rect.bottom() != rect.top()) {
            dot(x, rect.bottom());
        }
    }
    // Starts below the top row and stops above the bottom one, because the corners were done with
    // the rows.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left()) {
            dot(rect.right(), y);
        }
    }
    painter.restore();
}
