#pragma once

#include <SDL2/SDL.h>

#include <optional>

namespace quarlow {

// Blocks until the display server's connection of `window` has something to read, a signal
// arrives or `milliseconds` pass (0: no limit); true when it was woken before the time was
// up. Nothing where the window is not on X11: SDL's own wait is needed there. The caller
// takes in what arrived (SDL_PumpEvents), and must have taken in all that had arrived before.
std::optional<bool> waitForDisplay(SDL_Window* window, int milliseconds);
// Whether the display server's connection of `window` holds no event: none read and not yet
// taken in, none waiting to be read (what is waiting is read, what is buffered to be sent is
// not sent). Nothing where the window is not on X11.
std::optional<bool> displayQuiet(SDL_Window* window);

}  // namespace quarlow
