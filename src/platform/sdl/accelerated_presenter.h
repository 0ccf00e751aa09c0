#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/screen_presenter.h"
#include "seam/screen_format.h"

namespace quarlow {

// The screen drawn by the GPU through SDL's accelerated renderer: a 320 x 200 texture,
// stretched with nearest sampling. Every present draws the whole window.
class AcceleratedPresenter : public ScreenPresenter {
public:
    // Nothing where `window` gets no renderer or no texture, or, unless `forced`, where its
    // renderer runs on the CPU (then the framebuffer is faster). `detail` is set to what the
    // renderer runs on, or to why there is none.
    static std::unique_ptr<AcceleratedPresenter> open(SDL_Window* window, PictureRect pictureRect,
                                                      bool forced, std::string& detail);
    ~AcceleratedPresenter() override;
    AcceleratedPresenter(const AcceleratedPresenter&) = delete;
    AcceleratedPresenter& operator=(const AcceleratedPresenter&) = delete;

    void present(std::span<const std::uint8_t> screen) override;
    void redraw(std::span<const std::uint8_t> screen) override;
    void windowChanged(Uint8 windowEvent, std::span<const std::uint8_t> screen) override;
    void recreateTextures() override;

private:
    AcceleratedPresenter(SDL_Renderer* renderer, PictureRect pictureRect);
    void draw();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    PictureRect pictureRect_;
    std::array<std::uint32_t, screenWidth * screenHeight> argb_{};  // the texture's pixels
};

}  // namespace quarlow
