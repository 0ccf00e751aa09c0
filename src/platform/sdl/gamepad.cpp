/*
 * Turns controller events into the characters the game takes from a keyboard. Once start has
 * succeeded, Gamepads::take receives the events: it opens and closes controllers in a map keyed by
 * joystick instance id, sends buttons through gamepadButtonEvent and the left stick through
 * gamepadStickKey. Each map entry remembers its stick's last direction, so that a stream of motion
 * events becomes single key presses.
 */
#include "platform/sdl/gamepad.h"

#include <cstdlib>

namespace quarlow {

namespace {

// Half of an axis's range, which runs from -32768 to 32767.
constexpr int stickThreshold = 16384;

}  // namespace

std::optional<PlatformEvent> gamepadButtonEvent(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PlatformEvent::character('w');
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PlatformEvent::character('a');
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PlatformEvent::character('s');
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PlatformEvent::character('d');
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return PlatformEvent::character('q');
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            // 13 is carriage return, the character of Enter.
            return PlatformEvent::character(13);
        default:
            return std::nullopt;
    }
}

// The larger deflection decides, and a tie goes to the vertical axis: (-30000, 20000) gives 'a',
// (20000, 20000) gives 's'. As ints, even -32768 has an absolute value that fits.
char gamepadStickKey(int x, int y) {
    if (std::abs(x) < stickThreshold && std::abs(y) < stickThreshold) {
        return 0;
    }
    if (std::abs(x) > std::abs(y)) {
        return x < 0 ? 'a' : 'd';
    }
    return y < 0 ? 'w' : 's';  // the stick's y axis grows downwards
}

bool Gamepads::start() {
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

std::optional<PlatformEvent> Gamepads::take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index, while the removal and motion events carry
            // an instance id; the id for the map is therefore read from the opened controller.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller != nullptr) {
                SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                // Opening an open controller again only raises SDL's reference count, so this
                // close leaves the stored pointer valid, and the single close on removal is
                // enough.
                if (open_.contains(id)) {
                    SDL_GameControllerClose(controller);  // one reference is enough
                } else {
                    open_[id] = Pad{controller, 0};
                }
            }
            return std::nullopt;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A controller that never opened has no entry, and its removal is passed over.
            auto pad = open_.find(event.cdevice.which);
            if (pad != open_.end()) {
                SDL_GameControllerClose(pad->second.controller);
                open_.erase(pad);
            }
            return std::nullopt;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            return gamepadButtonEvent(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        case SDL_CONTROLLERAXISMOTION: {
            auto pad = open_.find(event.caxis.which);
            if (pad == open_.end() || (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
                                       event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)) {
                return std::nullopt;
            }
            SDL_GameController* controller = pad->second.controller;
            // The event carries one axis only, but the direction depends on both, so both are read
            // from the controller.
            const char key =
                gamepadStickKey(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                                SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
            const char before = pad->second.stick;
            // Stored even when it is 0, so that a return to the middle arms the next push: right,
            // farther right, middle, right gives 'd', nothing, nothing, 'd'. Rolling straight from
            // right to down gives 's' at once.
            pad->second.stick = key;
            // A push gives one key; holding the stick there gives no more.
            if (key != 0 && key != before) {
                return PlatformEvent::character(static_cast<std::uint8_t>(key));
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace quarlow
