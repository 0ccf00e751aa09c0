#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>

#include "seam/platform.h"

namespace quarlow {

// The key-down a controller button gives: the D-pad w, a, s, d; B and Back q; A and Start
// Enter (at the prompt, and any key on the end screens). Other buttons give none.
std::optional<PlatformEvent> gamepadButtonEvent(SDL_GameControllerButton button);

// Which way the left stick points, from its two axes: one of w, a, s, d where it is pushed
// past half-way (the axis pushed farther wins), 0 in the middle.
char gamepadStickKey(int x, int y);

// The game controllers attached, through SDL's game-controller API: opened as they are
// connected, closed as they are disconnected, at any time.
class Gamepads {
public:
    // Starts SDL's controller support; the controllers already attached arrive as events.
    // False where it cannot start (the game goes on without).
    bool start();
    // What a controller event gives the game; events of other kinds give nothing.
    std::optional<PlatformEvent> take(const SDL_Event& event);
    // Whether any controller is open.
    bool any() const { return !open_.empty(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        char stick = 0;  // where the left stick pointed last
    };
    std::map<SDL_JoystickID, Pad> open_;
};

}  // namespace quarlow
