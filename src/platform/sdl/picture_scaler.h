#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sdl/settings.h"
#include "seam/screen_format.h"

namespace quarlow {

// Pixels to draw into: rows of `pitch` bytes, each pixel `bytesPerPixel` (1 to 4) bytes in
// the target's own format, low byte first.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
};

// Where the 320 x 200 picture goes in a drawable area of this many pixels, centred. Aspect:
// the largest rectangle of 4:3 shape that fits (each screen pixel 1.2 times as tall as wide),
// which the first form gives. Integer: the largest whole multiple of 320 x 200 that fits, at
// least 1.
SDL_Rect sdlPictureRect(int outputWidth, int outputHeight);
SDL_Rect sdlPictureRect(int outputWidth, int outputHeight, PictureScaling scaling);

// Draws the 320 x 200 screen enlarged into the rectangle `picture` of a target, by nearest
// neighbour: a target pixel shows the screen pixel under its centre, as a texture drawn with
// nearest sampling does. Each screen row is expanded through `palette` (the 16 colours in the
// target's format) once and copied into every target row it covers.
class PictureScaler {
public:
    // Draws the whole target: `background` outside the picture, every screen row inside it.
    void drawAll(std::span<const std::uint8_t> screen, const std::array<std::uint32_t, 16>& palette,
                 std::uint32_t background, const PixelTarget& target, SDL_Rect picture);
    // Draws only the screen rows that differ from the screen last drawn, into the same target
    // and rectangle as then. Returns the target rows drawn, one rectangle per run of rows,
    // held until the next call.
    const std::vector<SDL_Rect>& drawChanged(std::span<const std::uint8_t> screen,
                                             const std::array<std::uint32_t, 16>& palette,
                                             const PixelTarget& target);

private:
    void place(const PixelTarget& target, SDL_Rect picture);
    // The palette for every byte value, a colour number's own colour for its low four bits, so
    // that a pixel takes its colour without a mask.
    void takeColours(const std::array<std::uint32_t, 16>& palette);
    void drawRow(int screenRow, const PixelTarget& target);

    SDL_Rect picture_{};
    std::array<std::uint32_t, 256> colours_{};
    std::vector<int> columnOf_;       // screen column of each picture column
    std::vector<int> firstRowOf_;     // first picture row of each screen row, and one past the last
    std::vector<std::uint32_t> row_;  // a row in the palette's 32 bits, for narrower targets
    std::vector<SDL_Rect> drawnRows_;
    std::array<std::uint8_t, screenWidth * screenHeight> drawn_{};
};

}  // namespace quarlow
