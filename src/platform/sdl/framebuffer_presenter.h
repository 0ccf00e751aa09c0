#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/screen_presenter.h"

namespace quarlow {

// The screen scaled by the game itself into the window's own framebuffer (the window
// surface), with no GL at all. A present draws only the screen rows that changed and hands
// the window system just those; the whole window is drawn again when its surface is
// replaced or resized.
class FramebufferPresenter : public ScreenPresenter {
public:
    // Nothing where the window system gives `window` no framebuffer of its own.
    static std::unique_ptr<FramebufferPresenter> open(SDL_Window* window, PictureRect pictureRect);

    void present(std::span<const std::uint8_t> screen) override;
    void redraw(std::span<const std::uint8_t> screen) override;
    void windowChanged(Uint8 windowEvent, std::span<const std::uint8_t> screen) override;
    void recreateTextures() override {}

private:
    FramebufferPresenter(SDL_Window* window, PictureRect pictureRect);
    // `scale`: draw the whole picture and the bars again, not only the changed rows.
    void draw(std::span<const std::uint8_t> screen, bool scale);

    SDL_Window* window_;
    PictureRect pictureRect_;
    PictureScaler scaler_;
    std::array<std::uint32_t, 16> palette_{};  // the screen's colours in the surface's format
    SDL_Surface* surface_ = nullptr;  // the window surface last drawn whole, to see it replaced
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};

}  // namespace quarlow
