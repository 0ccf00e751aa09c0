/*
 * Turns the 320 x 200 screen into a 4:3 picture and saves it as a PNG file. saveScreenshot runs
 * the whole path: it scales once, finds a folder, then tries one file name after another until a
 * write succeeds or fails for a reason other than a taken name. The PNG is encoded in memory
 * before a file is written, so an encoding failure never reaches the disk.
 */
#include "platform/sdl/screenshot.h"

#include <png.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "files/whole_file.h"
#include "platform/sdl/user_dirs.h"
#include "seam/screen_format.h"

namespace quarlow {

// Scales by nearest pixel. At width 320 the height is 240, and output rows 2 and 3 both take
// screen row 2 (5 * 200 / 480 and 7 * 200 / 480, rounded down). `screen` must hold the full 320 x
// 200 numbers, as it is indexed without a check.
std::vector<std::uint8_t> screenshotPicture(std::span<const std::uint8_t> screen, int width) {
    const int height = width * 3 / 4;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The screen pixel under the centre of the output pixel.
        const int sourceY = (2 * y + 1) * screenHeight / (2 * height);
        for (int x = 0; x < width; ++x) {
            const int sourceX = (2 * x + 1) * screenWidth / (2 * width);
            picture[static_cast<std::size_t>(y) * width + x] =
                screen[sourceY * screenWidth + sourceX] & 15;
        }
    }
    return picture;
}

namespace {

// Collects what libpng writes.
void appendPngBytes(png_structp png, png_bytep bytes, png_size_t count) {
    // The io pointer is the string that screenshotPng hands to png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(bytes), count);
}

// The string needs no flushing, but a null flush function would make libpng use its default one,
// which expects a FILE.
void noPngFlush(png_structp) {}

// The PNG file of colour numbers (`width` x `height`) in the palette's 16 colours; empty when
// libpng fails.
std::string screenshotPng(std::span<const std::uint8_t> picture, int width, int height) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // png and info get their values before setjmp and keep them while the picture is written, so
    // they are still defined after a jump back. A null info is tested first, which keeps
    // png_jmpbuf away from a null png.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports its errors by a long jump back to here.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendPngBytes, noPngFlush);
    png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each cast drops the bits
        // above its byte. 0xAA5500 gives AA, 55 and 00.
        palette[i] = {static_cast<png_byte>(paletteRgb[i] >> 16),
                      static_cast<png_byte>(paletteRgb[i] >> 8),
                      static_cast<png_byte>(paletteRgb[i])};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);  // one colour number a byte in, two a byte in the file
    for (int y = 0; y < height; ++y) {
        png_write_row(png, picture.data() + static_cast<std::size_t>(y) * width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace

std::string writeScreenshotPng(const std::filesystem::path& file,
                               std::span<const std::uint8_t> picture, int width, int height) {
    const std::string bytes = screenshotPng(picture, width, height);
    if (bytes.empty()) {
        return "the picture could not be encoded";
    }
    return writeFileWhole(file.string(), bytes, false);
}

std::filesystem::path screenshotFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable != nullptr ? homeVariable : "";
    std::string folder;
    // A relative path is passed over, as it would depend on the working folder.
    if (const char* named = std::getenv("XDG_PICTURES_DIR"); named != nullptr && named[0] == '/') {
        folder = named;
    } else {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        folder = picturesFolderOfUserDirs(
            config != nullptr && config[0] == '/' ? config : home + "/.config", home);
    }
    // The working folder is never taken: a game started from the menu works in a folder that
    // is not the player's (the installed mazes, or a place the player cannot write).
    const std::filesystem::path homeFolder = home.empty() || home[0] != '/' ? "" : home;
    // The first candidate that is a folder wins. Without a usable HOME the second stays empty
    // instead of becoming a relative "Pictures". The error code keeps is_directory from throwing
    // on a path it cannot look at.
    for (const std::filesystem::path& candidate :
         {std::filesystem::path(folder), homeFolder.empty() ? homeFolder : homeFolder / "Pictures",
          homeFolder}) {
        std::error_code error;
        if (!candidate.empty() && std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

SavedScreenshot saveScreenshot(std::span<const std::uint8_t> screen, int width) {
    const std::vector<std::uint8_t> picture = screenshotPicture(screen, width);
    const std::filesystem::path folder = screenshotFolder();
    if (folder.empty()) {
        return {false,
                "no folder to save the screenshot in (no pictures folder, and HOME names "
                "no folder)"};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // The write itself finds out whether a name is taken, so no other program can take it between
    // a look and the write. A second screenshot within the same second gets -2, and the numbers
    // end at -999.
    for (int number = 1; number < 1000; ++number) {
        const std::string suffix =
            number == 1 ? "" : std::string("-").append(std::to_string(number));
        const std::filesystem::path file =
            folder / ("quarlow-" + std::string(stamp) + suffix + ".png");
        const std::string wrong = writeScreenshotPng(file, picture, width, width * 3 / 4);
        if (wrong.empty()) {
            return {true, file.string()};
        }
        if (wrong != fileExists) {
            return {false, "cannot write the screenshot " + file.string() + ": " + wrong};
        }
    }
    return {false, "cannot find a free name for the screenshot in " + folder.string()};
}

}  // namespace quarlow
