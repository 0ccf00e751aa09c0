#pragma once

#include <cstdint>

#include "seam/frame.h"
#include "seam/screen_format.h"

namespace quarlow {

// The one screen (seam/screen_format.h) is the visible page.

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

// Hands the screen as it stands, with its text grid, to the platform; every wait for the
// player calls it first.
void showScreen();
// The screen as it stands, as the attached back end is handed it (its text grid read only
// where that back end shows text), with the words said since the last frame (which it hands
// over, so that each reaches one frame only).
Frame currentFrame();

}  // namespace quarlow
