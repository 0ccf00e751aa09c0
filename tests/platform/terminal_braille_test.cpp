/*
 * Checks the braille picture of the game's screen, in which a terminal cell holds 2 x 4 dots.
 * brailleLayout chooses the size and place, brailleCells turns pixels into one byte of dots per
 * cell, and brailleUpdate turns two sets of cells into the bytes to send. BrailleGrid plays those
 * bytes back as a terminal would, so the tests compare what is shown and not just what was
 * computed.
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

TEST(TerminalBraille, LayoutFitsTheTerminal) {
    struct Case {
        int columns, rows;
        PictureLayout expected;  // width, height (dots), columns, rows, left, top
    };
    // At 80 x 24 the height decides: 24 rows give 96 dots, 96 * 320 / 200 is about 153, and whole
    // cells make that 76 columns or 152 dots. At 80 x 50 the width decides: 160 dots need 100
    // down, so 25 rows, and the 25 left over put the top at 12.
    const Case cases[] = {
        {160, 50, {320, 200, 160, 50, 0, 0}},
        {200, 60, {320, 200, 160, 50, 20, 5}},
        {80, 24, {152, 96, 76, 24, 2, 0}},
        {80, 50, {160, 100, 80, 25, 0, 12}},
    };
    for (const Case& c : cases) {
        PictureLayout layout = brailleLayout(c.columns, c.rows);
        EXPECT_EQ(layout.width, c.expected.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.height, c.expected.height) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.columns, c.expected.columns) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.rows, c.expected.rows) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.left, c.expected.left) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.top, c.expected.top) << c.columns << "x" << c.rows;
    }
}

TEST(TerminalBraille, FullSizeShowsEveryPixelAsItsOwnDot) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = brailleLayout(160, 50);
    std::vector<std::uint8_t> cells = brailleCells(pixels, layout.columns, layout.rows);
    BrailleGrid grid(160, 50);
    grid.apply(brailleUpdate(std::vector<std::uint8_t>(cells.size(), 0), cells, layout));
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            // Any colour but black counts as lit.
            ASSERT_EQ(dotLit(grid.dots, 160, x, y), pixels[y * screenWidth + x] != black)
                << x << "," << y;
        }
    }
}

TEST(TerminalBraille, ScaledDownNeverLosesALitPixel) {
    for (auto [columns, rows] : {std::pair{80, 24}, std::pair{100, 30}, std::pair{37, 11}}) {
        PictureLayout layout = brailleLayout(columns, rows);
        for (int y = 0; y < screenHeight; y += 7) {
            for (int x = 0; x < screenWidth; x += 7) {
                Pixels pixels = blankScreen();
                pixels[y * screenWidth + x] = white;
                std::vector<std::uint8_t> cells = brailleCells(pixels, layout.columns, layout.rows);
                int lit = 0;
                for (std::uint8_t cell : cells) {
                    lit += __builtin_popcount(cell);
                }
                ASSERT_EQ(lit, 1) << x << "," << y << " on " << columns << "x" << rows;
                // The dot is found by scaling and rounding down: on 80 x 24 pixel 7,7 lands on dot
                // 7 * 152 / 320 = 3 across and 7 * 96 / 200 = 3 down.
                ASSERT_TRUE(dotLit(cells, layout.columns, x * layout.width / screenWidth,
                                   y * layout.height / screenHeight))
                    << x << "," << y << " on " << columns << "x" << rows;
            }
        }
    }
}

TEST(TerminalBraille, OnlyWhatChangedIsSent) {
    PictureLayout layout = brailleLayout(200, 60);
    Pixels pixels = sampleScreen();
    std::vector<std::uint8_t> before = brailleCells(pixels, layout.columns, layout.rows);
    EXPECT_EQ(brailleUpdate(before, before, layout), "");

    // Pixel 100,50 is in cell column 50, row 12. Adding the margins of 20 and 5 and counting from
    // 1 gives row 18, column 71. It is the third dot down on the left of its cell, bit 0x04, hence
    // U+2804.
    pixels[50 * screenWidth + 100] = white;
    std::vector<std::uint8_t> after = brailleCells(pixels, layout.columns, layout.rows);
    std::string update = brailleUpdate(before, after, layout);
    // One cursor move and one cell, at the centred position.
    EXPECT_EQ(update, "\x1b[18;71H\xe2\xa0\x84");

    // A whole line of changes replays to exactly the new cells.
    for (int x = 0; x < screenWidth; ++x) {
        pixels[120 * screenWidth + x] = white;
    }
    std::vector<std::uint8_t> third = brailleCells(pixels, layout.columns, layout.rows);
    BrailleGrid grid(200, 60);
    grid.apply(brailleUpdate(std::vector<std::uint8_t>(before.size(), 0), after, layout));
    // Applied on top of the earlier picture, so a changed cell missing from the update would keep
    // its old dots and fail below.
    grid.apply(brailleUpdate(after, third, layout));
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            ASSERT_EQ(grid.dots[(row + layout.top) * 200 + column + layout.left],
                      third[row * layout.columns + column]);
        }
    }
}

}  // namespace

}  // namespace quarlow
