#pragma once

#include <SDL2/SDL.h>

namespace quarlow {

// On X11, lets pass the one harmless error that SDL's event wait can cause once the game's
// window is gone (a wake-up sent to it arriving late), and ends the game with a message where
// another program destroyed the window. Elsewhere it does nothing.
void tolerateLateWakeUps(SDL_Window* window);

}  // namespace quarlow
