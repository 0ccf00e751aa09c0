#pragma once

#include <SDL2/SDL.h>

#include <optional>

namespace quarlow {

// Blocks until the display server's connection of `window` has something to read, a signal
// arrives or `milliseconds` pass (0: no limit); true when it was woken before the time was
// up. Nothing where the window is not on X11: SDL's own wait is needed there. The caller
// takes in what arrived (SDL_PumpEvents), and must have taken in all that had arrived before.
std::optional<bool> waitForDisplay(SDL_Window* window, int milliseconds);

}  // namespace quarlow
