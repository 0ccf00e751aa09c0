#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/sdl/present_path.h"
#include "platform/sdl/screen_presenter.h"
#include "seam/screen_format.h"

namespace quarlow {

// Shows the 320 x 200 screen in a window, where the PictureRect given when it opens puts it
// (4:3 or square pixels), between black bars, on one present path: the ScreenPresenter chosen
// when it opens. Keeps the screen last presented.
class WindowPresenter {
public:
    // The window flags that a window presented on `path` is created with, so that the
    // renderer need not create the window again.
    static Uint32 windowFlags(PresentPath path);

    // Starts presenting into `window`, the picture where `pictureRect` puts it; the window
    // shows nothing until the first present. The accelerated path gives way to the framebuffer
    // when its renderer runs on the CPU, unless `forced`. False when neither works.
    bool open(SDL_Window* window, PictureRect pictureRect, PresentPath path, bool forced);
    PresentPath path() const { return path_; }
    // What the path runs on, for the debug line.
    const std::string& detail() const { return detail_; }

    void present(std::span<const std::uint8_t> pixels);
    // The last presented screen, colour numbers; empty before the first present.
    std::span<const std::uint8_t> shown() const {
        return presented_ ? std::span<const std::uint8_t>(screen_)
                          : std::span<const std::uint8_t>();
    }
    // Draws the whole window again (after it was switched to full screen).
    void redraw();
    // After a window event (SDL_WINDOWEVENT_...): the framebuffer path scales again only when
    // the window's size or surface changed, and otherwise puts what it holds once more.
    void windowChanged(Uint8 windowEvent);
    // The accelerated renderer lost its textures: they are made again.
    void recreateTextures();
    // Lets go of the path's renderer, before the window goes.
    void close();

private:
    std::unique_ptr<ScreenPresenter> presenter_;
    PresentPath path_ = PresentPath::framebuffer;
    std::string detail_;
    std::array<std::uint8_t, screenWidth * screenHeight> screen_{};
    bool presented_ = false;
};

}  // namespace quarlow
