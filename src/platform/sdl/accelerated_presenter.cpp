/*
 * Turns the game's screen of palette indices into ARGB pixels, uploads them to one streaming
 * texture and has the renderer stretch it over the window. open tries a renderer and gives it up
 * where it draws on the CPU, unless forced; the finished object owns both renderer and texture.
 * argb_ keeps the last picture outside the texture, so recreateTextures can fill a new one without
 * a fresh screen from the game.
 */
#include "platform/sdl/accelerated_presenter.h"

#include <cstring>

#include "platform/sdl/present_path.h"

namespace quarlow {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

// The name of the GL renderer behind the current context, or "" where there is none.
std::string glRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched at run time through SDL, so this code calls GL without linking to it; a failed
    // lookup gives null and ends as "".
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

std::unique_ptr<AcceleratedPresenter> AcceleratedPresenter::open(SDL_Window* window,
                                                                 PictureRect pictureRect,
                                                                 bool forced, std::string& detail) {
    // -1 takes the first driver that suits and 0 demands nothing of it, so this may still be a
    // software renderer; hence the check further down.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr && forced) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        detail = "no accelerated renderer";
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    detail = info.name != nullptr ? info.name : "?";
    // Six characters are compared, so "opengl" and "opengles2" both match and get the GL
    // renderer's name added, which softwareRasteriser then sees as well.
    if (std::strncmp(detail.c_str(), "opengl", 6) == 0) {
        detail += " on " + glRenderer();
    }
    if (!forced && (detail == "software" || softwareRasteriser(detail))) {
        // The GPU device is there but does not render for this display: the framebuffer path
        // is faster than any renderer that runs on the CPU.
        detail = "the accelerated renderer is " + detail;
        // The renderer has to go before the framebuffer path starts, as SDL does not allow a
        // window's surface to be combined with a renderer. The hint keeps SDL from putting that
        // surface on 3D acceleration again.
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return nullptr;
    }
    std::unique_ptr<AcceleratedPresenter> presenter(
        new AcceleratedPresenter(renderer, std::move(pictureRect)));
    // Without a texture the early return destroys the presenter, and its destructor frees the
    // renderer.
    presenter->recreateTextures();
    if (presenter->texture_ == nullptr) {
        return nullptr;
    }
    return presenter;
}

AcceleratedPresenter::AcceleratedPresenter(SDL_Renderer* renderer, PictureRect pictureRect)
    : renderer_(renderer), pictureRect_(std::move(pictureRect)) {
    // Opaque black, because the first texture is filled from this array before any screen has been
    // presented.
    argb_.fill(0xFF000000u | paletteRgb[black]);
}

AcceleratedPresenter::~AcceleratedPresenter() {
    // The texture goes first: destroying a renderer also frees its textures, and the pointer would
    // then be stale.
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    SDL_DestroyRenderer(renderer_);
}

void AcceleratedPresenter::recreateTextures() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screenWidth, screenHeight);
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        // The last argument is the length of a row in bytes, four to a pixel: 320 pixels make
        // 1280.
        SDL_UpdateTexture(texture_, nullptr, argb_.data(), screenWidth * 4);
    }
}

void AcceleratedPresenter::present(std::span<const std::uint8_t> screen) {
    // Stops at the shorter of the two, so a short screen leaves the rest of the last picture in
    // place. The mask keeps the index within 16 colours: 0x1F gives colour 15.
    for (std::size_t i = 0; i < argb_.size() && i < screen.size(); ++i) {
        argb_[i] = 0xFF000000u | paletteRgb[screen[i] & 15];
    }
    // argb_ is already up to date here, so a texture made later still starts with the newest
    // picture.
    if (texture_ != nullptr) {
        SDL_UpdateTexture(texture_, nullptr, argb_.data(), screenWidth * 4);
    }
    draw();
}

void AcceleratedPresenter::redraw(std::span<const std::uint8_t>) {
    draw();
}

void AcceleratedPresenter::windowChanged(Uint8, std::span<const std::uint8_t>) {
    draw();  // the renderer keeps no picture of its own between presents
}

void AcceleratedPresenter::draw() {
    if (texture_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    // Asked on every draw, since the window may have changed size since the last one.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect picture = pictureRect_(width, height);
    // The clear paints the whole window black, which leaves the bars around the picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
}

}  // namespace quarlow
