// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

// A text joined from constant pieces at compile time. Held in a constexpr variable, its view can
// stand in a dialog template like a literal.
template <std::size_t Length> struct JoinedText {
    std::array<char16_t, Length> chars{};
    constexpr std::u16string_view View() const { return {chars.data(), Length}; }
};

// `Length` must be the pieces' total length: any other makes the join fail to compile.
template <std::size_t Length>
constexpr JoinedText<Length> JoinText(std::initializer_list<std::u16string_view> pieces) {
    JoinedText<Length> text;
    std::size_t position = 0;
    for (const std::u16string_view piece : pieces) {
        for (const char16_t c : piece) {
            text.chars.at(position++) = c;
        }
    }
    if (position != Length) {
        throw std::length_error("joined text shorter than its length");
    }
    return text;
}
