#pragma once

#include <array>
#include <cstdint>

namespace quarlow {

// The console's screen as every back end receives it: 320 x 200 pixels, each a colour number
// 0..15 of the standard 16-colour set, with a text grid of 8 x 8 cells on the same pixels.
constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr int textColumns = 40;
constexpr int textRows = 25;

// Colour numbers.
constexpr std::uint8_t black = 0;
constexpr std::uint8_t white = 15;
constexpr std::uint8_t foregroundColour = white;  // every line
constexpr std::uint8_t textColour = white;        // every character
constexpr std::uint8_t backgroundColour = black;  // clearing, scrolling, empty text cells

// 0xRRGGBB of each colour number.
constexpr std::array<std::uint32_t, 16> paletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The screen's pixels row by row from the top-left pixel.
using ScreenPixels = std::array<std::uint8_t, screenWidth * screenHeight>;

}  // namespace quarlow
