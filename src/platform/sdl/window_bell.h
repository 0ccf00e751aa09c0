#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace quarlow {

// The window's bell: a short tone, 880 Hz for a tenth of a second. Sound is started for each
// tone and shut down again once it has played out, so that no audio thread runs between
// bells. A ring while the tone still sounds adds nothing; where there is no sound the bell
// stays silent for the rest of the run.
class WindowBell {
public:
    void ring();
    // Shuts sound down once the tone has played out. Returns the milliseconds until then, 0
    // when no tone is sounding.
    int stopWhenDone();
    // Shuts sound down at once.
    void stop();

private:
    SDL_AudioDeviceID audio_ = 0;
    bool unavailable_ = false;
    std::uint64_t endsAt_ = 0;  // SDL ticks after which the device may be closed
};

}  // namespace quarlow
