// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/color_ref.h"

#include <QPushButton>
#include <QRect>

class QPainter;

// State bits of one paint of the button.
inline constexpr unsigned kOdsSelected = 0x1;
inline constexpr unsigned kOdsDisabled = 0x4;
inline constexpr unsigned kOdsFocus = 0x10;
inline constexpr unsigned kOdsDefault = 0x20;

// Caption placement and line style bits of the button.
inline constexpr unsigned kBsLeft = 0x100;
inline constexpr unsigned kBsRight = 0x200;
inline constexpr unsigned kBsCenter = 0x300;
inline constexpr unsigned kBsTop = 0x400;
inline constexpr unsigned kBsBottom = 0x800;
inline constexpr unsigned kBsVCenter = 0xC00;
inline constexpr unsigned kBsMultiline = 0x2000;

// What the button is asked to paint: where, and in which state.
struct DrawItemInfo {
    QPainter& painter;
    unsigned itemState; // kOds* bits
    QRect itemRect;
};

// A push button that paints its own face, 3D edges and caption in colours its owner chooses.
// Clicks reach the owner as the ordinary clicked signal.
class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    CColorButton(ColorRef text, ColorRef face, QWidget* parent = nullptr);
    CColorButton(ColorRef text, ColorRef face, ColorRef disabled, QWidget* parent = nullptr);
    CColorButton(ColorRef text, ColorRef face, ColorRef disabled, ColorRef light,
                 ColorRef highlight, ColorRef shadow, ColorRef darkShadow,
                 QWidget* parent = nullptr);
    ~CColorButton() override;

    void SetColor(ColorRef text, ColorRef face);
    void SetColor(ColorRef text, ColorRef face, ColorRef disabled);
    void SetColor(ColorRef text, ColorRef face, ColorRef disabled, ColorRef light,
                  ColorRef highlight, ColorRef shadow, ColorRef darkShadow);

    // A chosen button wears a frame in its text colour inside its edges.
    void SetChosen(bool chosen);
    bool IsChosen() const { return m_chosen; }

    // Paints the whole button, whatever changed.
    virtual void DrawItem(const DrawItemInfo& item);

    void SetButtonStyle(unsigned style) { m_buttonStyle = style; }
    unsigned GetButtonStyle() const { return m_buttonStyle; }

    ColorRef TextColor() const { return m_textColor; }
    ColorRef FaceColor() const { return m_faceColor; }
    ColorRef DisabledColor() const { return m_disabledColor; }
    ColorRef LightColor() const { return m_lightColor; }
    ColorRef HighlightColor() const { return m_highlightColor; }
    ColorRef ShadowColor() const { return m_shadowColor; }
    ColorRef DarkShadowColor() const { return m_darkShadowColor; }

    // Frame style bits; they combine.
    static constexpr unsigned FramePressed = 1;
    static constexpr unsigned FrameRaised = 2;
    static constexpr unsigned FrameOutline = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UseSystemColors();
    void Repaint();
    void DrawFrame(QPainter& painter, QRect rect, unsigned style) const;
    void DrawLine(QPainter& painter, QPoint from, QPoint to, ColorRef color) const;
    void DrawFilledRect(QPainter& painter, const QRect& rect, ColorRef color) const;
    void DrawButtonText(QPainter& painter, const QRect& rect, const QString& caption,
                        ColorRef color) const;
    void DrawFocusRect(QPainter& painter, const QRect& rect) const;

    ColorRef m_textColor = 0;
    ColorRef m_faceColor = 0;
    ColorRef m_disabledColor = 0;
    ColorRef m_lightColor = 0;
    ColorRef m_highlightColor = 0;
    ColorRef m_shadowColor = 0;
    ColorRef m_darkShadowColor = 0;
    unsigned m_buttonStyle = 0;
    bool m_chosen = false;
};
