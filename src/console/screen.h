#pragma once

#include <array>
#include <cstdint>

namespace quarlow {

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;

// Colour numbers of the standard 16-colour set.
constexpr std::uint8_t black = 0;
constexpr std::uint8_t white = 15;
constexpr std::uint8_t foregroundColour = white;  // every line
constexpr std::uint8_t textColour = white;        // every character
constexpr std::uint8_t backgroundColour = black;  // clearing, scrolling, empty text cells

// 0xRRGGBB of each colour number.
constexpr std::array<std::uint32_t, 16> paletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The one screen: colour numbers row by row from the top-left pixel. It is the visible page.
using ScreenPixels = std::array<std::uint8_t, screenWidth * screenHeight>;

// Switches the attached platform's display to the 320 x 200 screen, every pixel 0, the text
// cursor at row 1, column 1. Fails with "Illegal function call" when the display cannot be
// opened; nothing changes then.
void setGraphicsMode();
bool graphicsModeSet();
// Gives the display back in the mode it had at the start (which clears the picture at once);
// graphics mode is off afterwards.
void leaveGraphicsMode();

// Every pixel becomes the background colour; the text cursor goes to row 1, column 1.
void clearScreen();

const ScreenPixels& screenPixels();
std::uint8_t pixelAt(int x, int y);
// Sets one pixel; (x, y) must lie on the screen.
void setPixel(int x, int y, std::uint8_t colour);
// The screen's pixels for drawing many at a time: screenWidth * screenHeight colour numbers.
std::uint8_t* writablePixels();

// Hands the screen as it stands to the platform; every wait for the player calls it first.
void showScreen();

}  // namespace quarlow
