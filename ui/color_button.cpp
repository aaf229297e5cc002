#include "color_button.h"

#include <QPainter>

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    UseSystemColors();
}

CColorButton::CColorButton(ColorRef text, ColorRef face, QWidget* parent) : QPushButton(parent) {
    UseSystemColors();
    m_textColor = text;
    m_faceColor = face;
}

CColorButton::CColorButton(ColorRef text, ColorRef face, ColorRef disabled, QWidget* parent)
    : QPushButton(parent) {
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

void CColorButton::DrawItem(const DrawItemInfo&) {}

void CColorButton::paintEvent(QPaintEvent*) {}

void CColorButton::UseSystemColors() {}

void CColorButton::Repaint() {
    update();
}

void CColorButton::DrawFrame(QPainter&, QRect, unsigned) const {}

void CColorButton::DrawLine(QPainter&, QPoint, QPoint, ColorRef) const {}

void CColorButton::DrawFilledRect(QPainter&, const QRect&, ColorRef) const {}

void CColorButton::DrawButtonText(QPainter&, const QRect&, const QString&, ColorRef) const {}
