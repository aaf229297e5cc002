// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstdint>

// A colour value with red in the lowest byte, then green, then blue (0x00BBGGRR).
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Each byte is widened before it is shifted. Rgb(255, 128, 0) gives 0x000080FF.
    return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}

constexpr std::uint8_t RedOf(ColorRef color) {
    return color & 0xFF;
}
constexpr std::uint8_t GreenOf(ColorRef color) {
    return (color >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(ColorRef color) {
    // The mask drops whatever is in the top byte, which is no part of the colour.
    return (color >> 16) & 0xFF;
}

inline QColor ToQColor(ColorRef color) {
    // Without an alpha argument the QColor is fully opaque.
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline ColorRef FromQColor(const QColor& color) {
    // Alpha is lost here, so a translucent colour comes back from ToQColor() opaque.
    return Rgb(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue()));
}
