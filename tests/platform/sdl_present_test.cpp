/*
 * Checks how a picture reaches the window: which presenting path is chosen, and how PictureScaler
 * stretches the 320 x 200 colour numbers into a buffer of pixels. The Scaling fixture owns the
 * screen, the palette and the target's memory; its tests draw and then read the pixels back.
 * drawChanged compares with what the scaler drew before, so drawAll has to come first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/present_path.h"

namespace quarlow {
namespace {

TEST(PresentPath, ChosenFromWhatTheMachineOffers) {
    struct ChoiceCase {
        PresentFacts facts;
        PresentPath path;
    };
    // A path asked for by name wins over both facts, even accelerated without a GPU. With none
    // asked for, accelerated needs a GPU and no wish for software GL.
    const std::vector<ChoiceCase> cases = {
        {{std::nullopt, false, false}, PresentPath::framebuffer},  // no GPU at all
        {{std::nullopt, false, true}, PresentPath::accelerated},
        {{std::nullopt, true, true}, PresentPath::framebuffer},  // software GL asked for
        {{PresentPath::accelerated, true, false}, PresentPath::accelerated},
        {{PresentPath::framebuffer, false, true}, PresentPath::framebuffer},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(choosePresentPath(c.facts).path, c.path)
            << c.facts.softwareGlAsked << c.facts.gpuDevice;
    }
    // Capitals do not matter, and a name that is no path gives nullopt, which leaves the choice to
    // the facts.
    EXPECT_EQ(presentPathNamed("Framebuffer"), PresentPath::framebuffer);
    EXPECT_EQ(presentPathNamed("accelerated"), PresentPath::accelerated);
    EXPECT_EQ(presentPathNamed("auto"), std::nullopt);
}

TEST(PresentPath, SoftwareRasterisersAreKnownByName) {
    // The telling word may stand anywhere in the name, as in "Mesa X11 swrast"; an empty name does
    // not count as software.
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                             "Software Rasterizer"}) {
        EXPECT_TRUE(softwareRasteriser(name)) << name;
    }
    for (const char* name : {"AMD Radeon RX 6600 (radeonsi, navi23)", "Mesa Intel(R) UHD 620",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""}) {
        EXPECT_FALSE(softwareRasteriser(name)) << name;
    }
}

// A 4-byte target with room around the picture, and a palette whose colour n is n + 1.
class Scaling : public testing::Test {
protected:
    // Neither the palettes nor the 0xDEAD fill holds this value, so a bar differs from a picture
    // pixel and from one never drawn.
    static constexpr std::uint32_t bar = 0xB0B0B0B0u;
    static constexpr int width = 700;
    static constexpr int height = 420;  // picture 560 x 420 at x 70: 1.75 x 2.1 per pixel
    void SetUp() override {
        for (std::uint32_t n = 0; n < 16; ++n) {
            palette[n] = n + 1;
        }
        // The pitch counts bytes: 700 pixels of 4 bytes make 2800. The pointer holds only while
        // pixels is not resized.
        target = {reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, width, height, 4};
    }
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }

    std::array<std::uint32_t, 16> palette{};
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(width * height, 0xDEADu);
    std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(screenWidth * screenHeight, 0);
    PixelTarget target;
    PictureScaler scaler;
};

TEST_F(Scaling, EachPictureColumnAndRowShowsTheScreenPixelUnderItsCentre) {
    for (int i = 0; i < screenWidth * screenHeight; ++i) {
        screen[i] = static_cast<std::uint8_t>((i % screenWidth + i / screenWidth) % 16);
    }
    scaler.drawAll(screen, palette, bar, target, {70, 0, 560, 420});
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(at(69, y), bar);
        EXPECT_EQ(at(630, y), bar);
        for (int x = 70; x < 630; ++x) {
            // The screen pixel whose span holds the centre; at a boundary the one before it.
            const int column = ((2 * (x - 70) + 1) * 320 - 1) / (2 * 560);
            // The - 1 sends a centre lying exactly on a boundary to the earlier pixel. For y = 10,
            // 21 * 200 = 4200 is exactly 5 * 840, so the row is 4 and not 5.
            const int row = ((2 * y + 1) * 200 - 1) / (2 * 420);
            ASSERT_EQ(at(x, y), palette[(column + row) % 16]) << x << "," << y;
        }
    }
}

// Targets of 2, 3 and 4 bytes a pixel get the same picture, each pixel the low bytes of its
// colour; a colour number takes the colour of its low four bits.
TEST_F(Scaling, EveryPixelWidthShowsTheSamePicture) {
    for (int i = 0; i < screenWidth * screenHeight; ++i) {
        screen[i] =
            static_cast<std::uint8_t>((i % screenWidth + i / screenWidth) % 16 + 16 * (i % 7));
        // Each step changes every byte, so the colours stay distinct when only the low two or
        // three bytes are kept.
        palette[i % 16] = 0x00C0FFEEu + 0x01010101u * (i % 16);
    }
    for (const int bytesPerPixel : {2, 3, 4}) {
        // With 2 bytes a pixel the pitch is 1405, so every second row starts at an odd offset.
        const int pitch = width * bytesPerPixel + 5;  // rows not packed
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pitch) * height, 0xEE);
        const PixelTarget narrow{bytes.data(), pitch, width, height, bytesPerPixel};
        scaler.drawAll(screen, palette, bar, narrow, {70, 0, 560, 420});
        for (int y = 0; y < height; ++y) {
            // Ten columns of each bar are compared too; there the computed column is not used as
            // an index.
            for (int x = 60; x < 640; ++x) {
                const int column = ((2 * (x - 70) + 1) * 320 - 1) / (2 * 560);
                const int row = ((2 * y + 1) * 200 - 1) / (2 * 420);
                const std::uint32_t expected =
                    x < 70 || x >= 630 ? bar : palette[(column + row) % 16];
                std::uint32_t shown = 0;
                std::memcpy(&shown, &bytes[y * pitch + x * bytesPerPixel], bytesPerPixel);
                // A 32-bit value must not be shifted by 32, so four bytes get their mask directly;
                // three give 0xFFFFFF.
                const std::uint32_t mask = bytesPerPixel == 4 ? ~0u : (1u << 8 * bytesPerPixel) - 1;
                ASSERT_EQ(shown, expected & mask) << bytesPerPixel << ": " << x << "," << y;
            }
        }
    }
}

TEST_F(Scaling, OnlyChangedRowsAreDrawnAndReported) {
    scaler.drawAll(screen, palette, bar, target, {70, 0, 560, 420});
    EXPECT_TRUE(scaler.drawChanged(screen, palette, target).empty());
    std::fill_n(pixels.begin(), pixels.size(), 0xDEADu);  // what was drawn now is marked
    screen[10 * screenWidth + 5] = 3;
    screen[11 * screenWidth + 300] = 4;
    screen[199 * screenWidth] = 5;
    // Neighbouring changed rows are joined into one rectangle, which spans the picture's full
    // width even for a single changed pixel.
    const std::vector<SDL_Rect> rows = scaler.drawChanged(screen, palette, target);
    // Screen rows 10 and 11 cover picture rows 21 to 24, row 199 the last two.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].x, 70);
    EXPECT_EQ(rows[0].w, 560);
    EXPECT_EQ(rows[0].y, 21);
    EXPECT_EQ(rows[0].h, 4);
    EXPECT_EQ(rows[1].y, 418);
    EXPECT_EQ(rows[1].h, 2);
    // Screen column 5 begins 8.75 columns into the picture. The division gives 8, whose centre at
    // 8.5 still belongs to column 4, so + 1 moves on to the first column that shows the change.
    EXPECT_EQ(at(70 + 5 * 560 / 320 + 1, 22), palette[3]);
    EXPECT_EQ(at(70, 419), palette[5]);
    EXPECT_EQ(at(69, 22), 0xDEADu) << "the bars are not drawn again";
    EXPECT_EQ(at(100, 100), 0xDEADu) << "an unchanged row is not drawn again";
}

}  // namespace
}  // namespace quarlow
