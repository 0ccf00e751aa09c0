#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "support/terminal_pictures.h"

namespace quarlow {

namespace {

TEST(TerminalSixel, DecodesBackToTheScaledScreen) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(120, 40, 8, 16);  // 960 x 720 fits under 39 rows
    EXPECT_EQ(layout.width, 832);
    EXPECT_EQ(layout.height, 624);
    int width = 0;
    int height = 0;
    Pixels scaled = scalePicture(pixels, layout.width, layout.height);
    Pixels decoded = decodeSixel(
        sixelImage(scaled, {layout.width, 0, 0, layout.width, layout.height}), width, height);
    ASSERT_EQ(width, layout.width);
    ASSERT_EQ(height, layout.height);
    // Every pixel painted (black included), and each one the screen pixel under it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(decoded[y * width + x],
                      pixels[(y * screenHeight / height) * screenWidth + x * screenWidth / width])
                << x << "," << y;
        }
    }
}

TEST(TerminalSixel, APartHoldsJustThatRectangle) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(120, 40, 8, 16);
    Pixels scaled = scalePicture(pixels, layout.width, layout.height);
    int width = 0;
    int height = 0;
    // 37 rows: a height that is no multiple of a sixel band.
    PictureRegion region{layout.width, 96, 160, 200, 37};
    Pixels decoded = decodeSixel(sixelImage(scaled, region), width, height);
    ASSERT_EQ(width, 200);
    ASSERT_EQ(height, 37);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(decoded[y * width + x], scaled[(160 + y) * layout.width + 96 + x])
                << x << "," << y;
        }
    }
}

TEST(TerminalSixel, ShrunkImageKeepsThinLines) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(40, 12, 4, 8);  // 117 x 87: about a third
    int width = 0;
    int height = 0;
    Pixels scaled = scalePicture(pixels, layout.width, layout.height);
    Pixels decoded = decodeSixel(
        sixelImage(scaled, {layout.width, 0, 0, layout.width, layout.height}), width, height);
    ASSERT_EQ(decoded, scaled);
    // The one-pixel top line of the box runs unbroken across the shrunk picture.
    int row = 10 * height / screenHeight;
    for (int x = 20 * width / screenWidth + 1; x < 299 * width / screenWidth; ++x) {
        EXPECT_NE(decoded[row * width + x], black) << x;
    }
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 14), 1);  // the lone yellow pixel
}

}  // namespace

}  // namespace quarlow
