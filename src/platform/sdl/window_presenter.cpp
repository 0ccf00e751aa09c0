#include "platform/sdl/window_presenter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quarlow {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

// The name of the GL renderer behind the current context, or "" where there is none.
std::string glRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

Uint32 WindowPresenter::windowFlags(PresentPath path) {
    return path == PresentPath::accelerated ? SDL_WINDOW_OPENGL : 0;
}

bool WindowPresenter::open(SDL_Window* window, PictureRect pictureRect, PresentPath path,
                           bool forced) {
    window_ = window;
    pictureRect_ = pictureRect;
    screen_.fill(black);
    if (path == PresentPath::accelerated && openAccelerated(forced)) {
        path_ = PresentPath::accelerated;
    } else if (openFramebuffer()) {
        path_ = PresentPath::framebuffer;
    } else if (path == PresentPath::framebuffer && openAccelerated(true)) {
        // A window system without a framebuffer of its own (SDL's Wayland driver): the
        // renderer, whatever it runs on, is the only way to the screen.
        detail_ = "no window framebuffer; " + detail_;
        path_ = PresentPath::accelerated;
    } else {
        return false;
    }
    // Nothing is drawn yet, not even for the window's first events: the first present brings
    // the first picture, so that no black frame goes ahead of it.
    presented_ = false;
    return true;
}

bool WindowPresenter::openAccelerated(bool forced) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr && forced) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        detail_ = "no accelerated renderer";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    detail_ = info.name != nullptr ? info.name : "?";
    if (std::strncmp(detail_.c_str(), "opengl", 6) == 0) {
        detail_ += " on " + glRenderer();
    }
    if (!forced && (detail_ == "software" || softwareRasteriser(detail_))) {
        // The GPU device is there but does not render for this display: the framebuffer path
        // is faster than any renderer that runs on the CPU.
        detail_ = "the accelerated renderer is " + detail_;
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return false;
    }
    argb_.fill(0xFF000000u | paletteRgb[black]);
    recreateTextures();
    if (texture_ == nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    return true;
}

bool WindowPresenter::openFramebuffer() {
    surface_ = nullptr;
    return SDL_GetWindowSurface(window_) != nullptr;
}

void WindowPresenter::recreateTextures() {
    if (renderer_ == nullptr) {
        return;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screenWidth, screenHeight);
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture_, nullptr, argb_.data(), screenWidth * 4);
    }
}

void WindowPresenter::present(std::span<const std::uint8_t> pixels) {
    presented_ = true;
    std::copy_n(pixels.begin(), std::min(pixels.size(), screen_.size()), screen_.begin());
    if (path_ == PresentPath::framebuffer) {
        presentFramebuffer(false);
        return;
    }
    for (std::size_t i = 0; i < argb_.size(); ++i) {
        argb_[i] = 0xFF000000u | paletteRgb[screen_[i] & 15];
    }
    if (texture_ != nullptr) {
        SDL_UpdateTexture(texture_, nullptr, argb_.data(), screenWidth * 4);
    }
    presentAccelerated();
}

void WindowPresenter::redraw() {
    if (!presented_) {
        return;  // the window's events before the first picture: there is nothing to show yet
    }
    if (path_ == PresentPath::framebuffer) {
        presentFramebuffer(true);
    } else {
        presentAccelerated();
    }
}

void WindowPresenter::windowChanged(Uint8 windowEvent) {
    if (!presented_) {
        return;
    }
    if (path_ != PresentPath::framebuffer || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
        windowEvent == SDL_WINDOWEVENT_RESIZED) {
        redraw();
        return;
    }
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface != nullptr && surface == surface_ && surface->w == surfaceWidth_ &&
        surface->h == surfaceHeight_) {
        SDL_UpdateWindowSurface(window_);
    } else {
        presentFramebuffer(true);
    }
}

void WindowPresenter::presentFramebuffer(bool scale) {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    scale =
        scale || surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        return;
    }
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        const std::uint32_t rgb = paletteRgb[colour];
        palette[colour] =
            SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    const PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                             surface->w, surface->h, surface->format->BytesPerPixel};
    if (scale) {
        scaler_.drawAll(screen_, palette, SDL_MapRGB(surface->format, 0, 0, 0), target,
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
    const std::vector<SDL_Rect> rows = scaler_.drawChanged(screen_, palette, target);
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    if (!rows.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rows.data(), static_cast<int>(rows.size()));
    }
}

void WindowPresenter::presentAccelerated() {
    if (renderer_ == nullptr || texture_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect picture = pictureRect_(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
}

void WindowPresenter::close() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    surface_ = nullptr;
    window_ = nullptr;
}

}  // namespace quarlow
