/*
 * Draws the game's screen into the window surface through a PictureScaler and remembers which
 * surface it last drew whole. Presents and redraws go through draw, which compares the current
 * surface with the remembered one: a difference forces a whole drawing and a fresh palette,
 * otherwise only changed rows are drawn and sent. An exposure with the surface unchanged just
 * shows it again.
 */
#include "platform/sdl/framebuffer_presenter.h"

#include <array>
#include <vector>

#include "seam/screen_format.h"

namespace quarlow {

std::unique_ptr<FramebufferPresenter> FramebufferPresenter::open(SDL_Window* window,
                                                                 PictureRect pictureRect) {
    // Asked only as a test; the surface belongs to the window, so it is neither kept nor freed
    // here. surface_ stays null, which makes the first draw a whole one.
    if (SDL_GetWindowSurface(window) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<FramebufferPresenter>(
        new FramebufferPresenter(window, std::move(pictureRect)));
}

FramebufferPresenter::FramebufferPresenter(SDL_Window* window, PictureRect pictureRect)
    : window_(window), pictureRect_(std::move(pictureRect)) {}

void FramebufferPresenter::present(std::span<const std::uint8_t> screen) {
    draw(screen, false);
}

void FramebufferPresenter::redraw(std::span<const std::uint8_t> screen) {
    draw(screen, true);
}

void FramebufferPresenter::windowChanged(Uint8 windowEvent, std::span<const std::uint8_t> screen) {
    if (windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED || windowEvent == SDL_WINDOWEVENT_RESIZED) {
        draw(screen, true);
        return;
    }
    // Shown again or exposed: the surface still holds the picture unless it was replaced.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The size is compared as well as the pointer, because a new surface can land at the address
    // of a freed one.
    if (surface != nullptr && surface == surface_ && surface->w == surfaceWidth_ &&
        surface->h == surfaceHeight_) {
        SDL_UpdateWindowSurface(window_);
    } else {
        draw(screen, true);
    }
}

void FramebufferPresenter::draw(std::span<const std::uint8_t> screen, bool scale) {
    // Fetched anew each time: SDL may free the old surface when the window is resized, so surface_
    // serves for comparison and is not drawn through.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    scale =
        scale || surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    const bool locked = SDL_MUSTLOCK(surface);
    // A failed lock leaves surface_ as it was, so a replaced surface is still noticed at the next
    // draw.
    if (locked && SDL_LockSurface(surface) != 0) {
        return;
    }
    const PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                             surface->w, surface->h, surface->format->BytesPerPixel};
    if (scale) {
        // The colours in the surface's format, which stays until the surface is replaced.
        for (std::size_t colour = 0; colour < palette_.size(); ++colour) {
            const std::uint32_t rgb = paletteRgb[colour];
            // Splits 0xRRGGBB into its bytes: 0xAA5500 gives 0xAA, 0x55 and 0. The changed-rows
            // path reuses these values, so a whole drawing must come before it.
            palette_[colour] =
                SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        scaler_.drawAll(screen, palette_, SDL_MapRGB(surface->format, 0, 0, 0), target,
                        pictureRect_(surface->w, surface->h));
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        if (locked) {
            SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const std::vector<SDL_Rect>& rows = scaler_.drawChanged(screen, palette_, target);
    // SDL wants the surface unlocked before it is shown, here as in the branch above.
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    // An unchanged screen sends the window system nothing.
    if (!rows.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rows.data(), static_cast<int>(rows.size()));
    }
}

}  // namespace quarlow
