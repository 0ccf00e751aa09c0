#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/present_path.h"
#include "seam/screen_format.h"

namespace quarlow {

// Shows the 320 x 200 screen in a window, at 4:3 between black bars, on one present path.
class WindowPresenter {
public:
    // The window flags that a window presented on `path` is created with, so that the
    // renderer need not create the window again.
    static Uint32 windowFlags(PresentPath path);

    // Where the picture goes in a drawable area of this many pixels.
    using PictureRect = std::function<SDL_Rect(int width, int height)>;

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
    void close();

private:
    bool openAccelerated(bool forced);
    bool openFramebuffer();
    // `scale`: draw the whole picture and the bars again, not only the changed rows.
    void presentFramebuffer(bool scale);
    void presentAccelerated();

    SDL_Window* window_ = nullptr;
    PictureRect pictureRect_ = nullptr;
    PresentPath path_ = PresentPath::framebuffer;
    std::string detail_;
    // The last presented screen, colour numbers.
    std::array<std::uint8_t, screenWidth * screenHeight> screen_{};
    bool presented_ = false;

    // Framebuffer path.
    PictureScaler scaler_;
    SDL_Surface* surface_ = nullptr;  // the window surface last drawn whole, to see it replaced
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;

    // Accelerated path.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::array<std::uint32_t, screenWidth * screenHeight> argb_{};
};

}  // namespace quarlow
