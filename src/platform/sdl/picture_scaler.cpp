#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace quarlow {

namespace {

// The screen coordinate under the centre of picture pixel `at` of `size`: (at + 1/2) *
// screenSize / size, rounded down. A centre that falls exactly on the boundary of two screen
// pixels takes the one before it, as GL's nearest sampling mostly does.
int screenCoordinate(int at, int screenSize, int size) {
    return static_cast<int>(((2 * static_cast<long long>(at) + 1) * screenSize - 1) / (2LL * size));
}

// A target's rows need not be aligned to its pixels' size, so pixels are stored byte-wise.
void fillRow(std::uint8_t* out, std::uint32_t value, int count, int bytesPerPixel) {
    for (int i = 0; i < count; ++i) {
        std::memcpy(out + i * bytesPerPixel, &value, bytesPerPixel);
    }
}

}  // namespace

void PictureScaler::place(const PixelTarget& target, SDL_Rect picture) {
    picture.w = std::clamp(picture.w, 0, target.width);
    picture.h = std::clamp(picture.h, 0, target.height);
    picture.x = std::clamp(picture.x, 0, target.width - picture.w);
    picture.y = std::clamp(picture.y, 0, target.height - picture.h);
    picture_ = picture;
    columnOf_.resize(picture.w);
    for (int x = 0; x < picture.w; ++x) {
        columnOf_[x] = screenCoordinate(x, screenWidth, picture.w);
    }
    firstRowOf_.assign(screenHeight + 1, picture.h);
    for (int y = picture.h - 1; y >= 0; --y) {
        firstRowOf_[screenCoordinate(y, screenHeight, picture.h)] = y;
    }
    // A screen row that no picture row shows (a picture under 200 rows) starts where the
    // next one does, so that it covers no rows.
    for (int row = screenHeight - 1; row >= 0; --row) {
        firstRowOf_[row] = std::min(firstRowOf_[row], firstRowOf_[row + 1]);
    }
    row_.resize(picture.w);
}

void PictureScaler::takeColours(const std::array<std::uint32_t, 16>& palette) {
    for (std::size_t value = 0; value < colours_.size(); ++value) {
        colours_[value] = palette[value & 15];
    }
}

void PictureScaler::drawRow(int screenRow, const PixelTarget& target) {
    const int first = firstRowOf_[screenRow];
    const int end = firstRowOf_[screenRow + 1];
    if (first == end) {
        return;
    }
    // Locals, not members: a store into the target's 32-bit pixels may alias any int, so the
    // loops would load the picture's width and the tables again for every pixel.
    const std::uint8_t* source = drawn_.data() + screenRow * screenWidth;
    const std::uint32_t* colours = colours_.data();
    const int* columnOf = columnOf_.data();
    const int width = picture_.w;
    const int bytesPerPixel = target.bytesPerPixel;
    const std::size_t bytes = static_cast<std::size_t>(width) * bytesPerPixel;
    std::uint8_t* firstOut = target.pixels +
                             static_cast<std::ptrdiff_t>(picture_.y + first) * target.pitch +
                             picture_.x * bytesPerPixel;
    if (bytesPerPixel == 4) {
        // Straight into the target's first row of the screen row (one unaligned store each).
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = colours[source[columnOf[x]]];
            std::memcpy(firstOut + 4 * x, &colour, 4);
        }
    } else {
        std::uint32_t* row = row_.data();
        for (int x = 0; x < width; ++x) {
            row[x] = colours[source[columnOf[x]]];
        }
        for (int x = 0; x < width; ++x) {
            std::memcpy(firstOut + x * bytesPerPixel, &row[x], bytesPerPixel);
        }
    }
    for (int y = first + 1; y < end; ++y) {
        std::memcpy(firstOut + static_cast<std::ptrdiff_t>(y - first) * target.pitch, firstOut,
                    bytes);
    }
}

void PictureScaler::drawAll(std::span<const std::uint8_t> screen,
                            const std::array<std::uint32_t, 16>& palette, std::uint32_t background,
                            const PixelTarget& target, SDL_Rect picture) {
    place(target, picture);
    takeColours(palette);
    std::copy_n(screen.begin(), std::min(screen.size(), drawn_.size()), drawn_.begin());
    for (int y = 0; y < target.height; ++y) {
        std::uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        if (y < picture_.y || y >= picture_.y + picture_.h) {
            fillRow(out, background, target.width, target.bytesPerPixel);
            continue;
        }
        fillRow(out, background, picture_.x, target.bytesPerPixel);
        const int right = picture_.x + picture_.w;
        fillRow(out + right * target.bytesPerPixel, background, target.width - right,
                target.bytesPerPixel);
    }
    for (int row = 0; row < screenHeight; ++row) {
        drawRow(row, target);
    }
}

const std::vector<SDL_Rect>& PictureScaler::drawChanged(
    std::span<const std::uint8_t> screen, const std::array<std::uint32_t, 16>& palette,
    const PixelTarget& target) {
    drawnRows_.clear();
    takeColours(palette);
    for (int row = 0; row < screenHeight; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * screenWidth;
        if (at + screenWidth > screen.size() ||
            std::memcmp(drawn_.data() + at, screen.data() + at, screenWidth) == 0) {
            continue;
        }
        std::memcpy(drawn_.data() + at, screen.data() + at, screenWidth);
        drawRow(row, target);
        const int first = picture_.y + firstRowOf_[row];
        const int rows = firstRowOf_[row + 1] - firstRowOf_[row];
        if (rows == 0) {
            continue;
        }
        if (!drawnRows_.empty() && drawnRows_.back().y + drawnRows_.back().h == first) {
            drawnRows_.back().h += rows;
        } else {
            drawnRows_.push_back({picture_.x, first, picture_.w, rows});
        }
    }
    return drawnRows_;
}

SDL_Rect sdlPictureRect(int outputWidth, int outputHeight, PictureScaling scaling) {
    if (scaling == PictureScaling::Aspect) {
        return sdlPictureRect(outputWidth, outputHeight);
    }
    const int times = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    return {(outputWidth - screenWidth * times) / 2, (outputHeight - screenHeight * times) / 2,
            screenWidth * times, screenHeight * times};
}

SDL_Rect sdlPictureRect(int outputWidth, int outputHeight) {
    int width = outputWidth;
    int height = outputHeight;
    if (outputWidth * 3 <= outputHeight * 4) {
        height = (outputWidth * 3 + 2) / 4;
    } else {
        width = (outputHeight * 4 + 1) / 3;
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace quarlow
