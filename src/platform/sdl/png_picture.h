#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quarlow {

// A picture as RGBA bytes: row by row from the top-left pixel, four bytes each in the order
// red, green, blue, alpha (SDL_PIXELFORMAT_RGBA32).
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The picture in the bytes of a PNG file, of any colour type and depth; nothing where the
// bytes are not a whole, valid PNG file or the picture is larger than 1024 x 1024.
std::optional<RgbaPicture> decodePng(std::span<const std::uint8_t> file);

}  // namespace quarlow
