/*
 * Checks the window icon built into the program against the picture file in the source tree, and
 * the PNG decoder on that icon and on damaged bytes. The decoder is tried on whole, cut and
 * altered data; what it cannot read must give an empty result.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/png_picture.h"
#include "platform/sdl/window_icon.h"

namespace quarlow {
namespace {

// Reads the file as raw bytes; one that cannot be opened gives an empty vector, which the caller
// has to rule out.
std::vector<std::uint8_t> committedIcon() {
    std::ifstream in(
        std::string(QUARLOW_SOURCE_DIR) + "/data/icons/hicolor/64x64/apps/org.quarlow.Quarlow.png",
        std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowIcon, IsTheCommittedPictureDecodedToRgba) {
    const std::vector<std::uint8_t> committed = committedIcon();
    ASSERT_FALSE(committed.empty());
    const std::span<const std::uint8_t> embedded = windowIconPng();
    EXPECT_EQ(std::vector<std::uint8_t>(embedded.begin(), embedded.end()), committed);

    const std::optional<RgbaPicture> icon = decodePng(embedded);
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->width, 64);
    ASSERT_EQ(icon->height, 64);
    // 64 * 64 * 4 = 16384 bytes. This has to hold before the pixels below are indexed.
    ASSERT_EQ(icon->rgba.size(), 64u * 64u * 4u);
    struct PixelCase {
        int x, y;
        std::array<std::uint8_t, 4> rgba;
    };
    // The colours are not multiplied by alpha: the faint edge keeps 0xFF in blue at an alpha of
    // only 0x19.
    const std::vector<PixelCase> cases = {
        {0, 0, {0x00, 0x00, 0x00, 0x00}},    // transparent corner
        {8, 0, {0x52, 0x52, 0xFF, 0x19}},    // the faint edge of the frame
        {32, 32, {0x55, 0xFF, 0x55, 0xFF}},  // the green middle
        {20, 40, {0x00, 0x00, 0x00, 0xFF}},  // opaque black
    };
    for (const PixelCase& c : cases) {
        // Rows follow each other from the top, four bytes to a pixel: 20,40 starts at (40 * 64 +
        // 20) * 4 = 10320.
        const std::size_t at = (static_cast<std::size_t>(c.y) * 64 + c.x) * 4;
        const std::array<std::uint8_t, 4> got = {icon->rgba[at], icon->rgba[at + 1],
                                                 icon->rgba[at + 2], icon->rgba[at + 3]};
        EXPECT_EQ(got, c.rgba) << c.x << "," << c.y;
    }
}

TEST(WindowIcon, BytesThatAreNoWholePngGiveNoPicture) {
    const std::span<const std::uint8_t> icon = windowIconPng();
    std::vector<std::uint8_t> damaged(icon.begin(), icon.end());
    // Flipping all eight bits changes the byte whatever its value is.
    damaged[damaged.size() / 2] ^= 0xFF;  // inside the picture data: its check sum fails
    const std::string text = "not a picture";
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {text.begin(), text.end()},
        {icon.begin(), icon.begin() + 8},                // the signature alone
        {icon.begin(), icon.begin() + icon.size() / 2},  // cut off in the middle
        damaged,
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(decodePng(cases[i]).has_value()) << "case " << i;
    }
}

}  // namespace
}  // namespace quarlow
