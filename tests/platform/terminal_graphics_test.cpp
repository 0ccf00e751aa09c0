/*
 * Replays the escape sequences of the graphics encoder on a GraphicsCanvas and compares the
 * canvas, pixel by pixel, with the screen that was encoded. One test sends a whole image; the
 * other then sends a patch to the same canvas, so the canvas has to keep its state between calls
 * and the full image has to come first.
 */
#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "support/terminal_pictures.h"

namespace quarlow {

namespace {

// The screen as the terminal shows it after `bytes`, one 0xRRGGBB value a pixel.
void expectShows(const std::string& bytes, GraphicsCanvas& canvas, const Pixels& pixels) {
    // A failed ASSERT in here leaves only this helper; the calling test goes on with its own
    // checks.
    canvas.apply(bytes);
    ASSERT_EQ(canvas.width, screenWidth);
    ASSERT_EQ(canvas.height, screenHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(canvas.rgb[i], paletteRgb[pixels[i]]) << "pixel " << i;
    }
}

TEST(TerminalGraphics, DecodesBackToTheScreen) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(120, 40, 8, 16);
    GraphicsCanvas canvas;
    expectShows(graphicsImage(pixels, layout), canvas, pixels);
    EXPECT_EQ(canvas.commands, 1);
    for (auto [key, value] : {std::pair{"a", "T"},
                              {"s", "320"},
                              {"v", "200"},
                              {"c", "104"},
                              {"r", "39"},
                              {"C", "1"},
                              {"i", "1"}}) {
        EXPECT_EQ(canvas.keys[key], value) << key;
    }
}

// A change is sent as the rectangle around it, written over the image already shown.
TEST(TerminalGraphics, AChangeIsSentAsItsRectangle) {
    Pixels before = sampleScreen();
    GraphicsCanvas canvas;
    expectShows(graphicsImage(before, imageLayout(120, 40, 8, 16)), canvas, before);
    EXPECT_EQ(changedRegion(before, before).width, 0);
    EXPECT_EQ(changedRegion(before, before).height, 0);

    Pixels after = before;
    after[30 * screenWidth + 200] = 12;
    after[90 * screenWidth + 150] = 11;
    after[60 * screenWidth + 250] = 14;
    // The changed pixels are (200,30), (150,90) and (250,60). Both edges count, so the width is
    // 250 - 150 + 1 = 101 and the height 90 - 30 + 1 = 61.
    PictureRegion region = changedRegion(before, after);
    EXPECT_EQ(region.left, 150);
    EXPECT_EQ(region.top, 30);
    EXPECT_EQ(region.width, 101);
    EXPECT_EQ(region.height, 61);
    std::string patch = graphicsPatch(after, region);
    expectShows(patch, canvas, after);
    EXPECT_EQ(canvas.keys["a"], "f");
    EXPECT_LT(patch.size(), graphicsImage(after, imageLayout(120, 40, 8, 16)).size());
}

}  // namespace

}  // namespace quarlow
