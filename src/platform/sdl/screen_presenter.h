#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <span>

namespace quarlow {

// Where the picture goes in a drawable area of this many pixels.
using PictureRect = std::function<SDL_Rect(int width, int height)>;

// One way of putting the 320 x 200 screen (colour numbers) into the game's window, at the
// place a PictureRect gives, with black around it. WindowPresenter picks one of the two:
// FramebufferPresenter or AcceleratedPresenter.
class ScreenPresenter {
public:
    virtual ~ScreenPresenter() = default;

    // Shows `screen`; only what changed since the last present needs drawing.
    virtual void present(std::span<const std::uint8_t> screen) = 0;
    // Draws the whole window again; `screen` is the one last presented.
    virtual void redraw(std::span<const std::uint8_t> screen) = 0;
    // After a window event (SDL_WINDOWEVENT_...): shows `screen`, the one last presented,
    // again, drawing no more than the event makes necessary.
    virtual void windowChanged(Uint8 windowEvent, std::span<const std::uint8_t> screen) = 0;
    // The renderer's textures were lost (the device was reset): what the presenter holds on the
    // GPU is made again from what it last showed.
    virtual void recreateTextures() = 0;
};

}  // namespace quarlow
