#include "platform/sdl/png_picture.h"

#include <png.h>

namespace quarlow {

namespace {

// Larger than any icon the window asks for; keeps a damaged header from asking for gigabytes.
constexpr png_uint_32 largestSide = 1024;

}  // namespace

std::optional<RgbaPicture> decodePng(std::span<const std::uint8_t> file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (file.empty() || png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > largestSide ||
        image.height > largestSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace quarlow
