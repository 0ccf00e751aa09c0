/*
 * Tests the terminal picture encoders by undoing their output with small decoders written here and
 * comparing the result with the source pixels. Grid replays braille updates, decodeSixel rebuilds
 * a sixel image, and inflateFixed with base64Decode unpacks the compressed picture data. Most
 * tests start from sampleScreen, take a layout for some terminal size, encode, decode and compare.
 * Screens hold one palette number a pixel, row by row, and layouts and updates have to be used as
 * a pair because cell positions depend on the layout's margins.
 */
#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/terminal/terminal_deflate.h"

namespace quarlow {

namespace {

using Pixels = std::vector<std::uint8_t>;

Pixels blankScreen() {
    return Pixels(screenWidth * screenHeight, black);
}

// Lines of every kind the game draws: a box, diagonals and a few lone pixels, in more than
// one colour.
Pixels sampleScreen() {
    Pixels pixels = blankScreen();
    // Rows follow one another without gaps, so (x, y) is at y * screenWidth + x. Nothing checks
    // the range; callers keep inside the screen.
    auto set = [&](int x, int y, std::uint8_t colour) { pixels[y * screenWidth + x] = colour; };
    for (int x = 20; x < 300; ++x) {
        set(x, 10, white);
        set(x, 180, white);
    }
    for (int y = 10; y <= 180; ++y) {
        set(20, y, white);
        set(299, y, white);
    }
    // The diagonals cross at i = 120, on (160,140), where colour 12 is drawn last and wins. They
    // end at y = 169, above the bottom line of the box at 180.
    for (int i = 0; i < 150; ++i) {
        set(40 + i, 20 + i, white);
        set(280 - i, 20 + i, 12);
    }
    set(0, 0, white);
    set(319, 199, white);
    set(161, 101, 14);
    // The pixels in two opposite corners catch a mapping that drops the first or last row or
    // column. The pixel of colour 14 is the only one of its colour, which a later test counts.
    return pixels;
}

// A terminal grid just big enough to replay what the braille encoder writes: cursor moves
// (CSI row;column H), blanks and braille characters.
struct Grid {
    int columns;
    int rows;
    std::vector<std::uint8_t> dots;  // per cell; a blank is 0
    int row = 0;
    int column = 0;

    // The grid starts blank, as a cleared terminal would. The sizes used for dots are the
    // constructor's parameters, which hide the members of the same name.
    Grid(int columns, int rows) : columns(columns), rows(rows), dots(columns * rows, 0) {}

    // The cursor and the dots carry over from one call to the next, so several updates can be
    // replayed in order. Any byte outside the three known kinds fails the test.
    void apply(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1b) {
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t end = bytes.find('H', i);
                ASSERT_NE(end, std::string::npos);
                std::string params = bytes.substr(i + 2, end - i - 2);
                std::size_t semicolon = params.find(';');
                // The terminal counts rows and columns from 1 and the grid from 0, so 18;71
                // becomes row 17, column 70.
                row = std::stoi(params.substr(0, semicolon)) - 1;
                column = std::stoi(params.substr(semicolon + 1)) - 1;
                i = end + 1;
            } else if (byte == ' ') {
                // A blank still writes its cell, which is how an update clears dots that were lit
                // before.
                put(0);
                i += 1;
            } else {
                ASSERT_EQ(byte, 0xe2);
                auto second = static_cast<unsigned char>(bytes[i + 1]);
                auto third = static_cast<unsigned char>(bytes[i + 2]);
                // Braille patterns are U+2800 to U+28FF, so in UTF-8 the second byte is A0 to A3.
                // Its low two bits are the top of the dot mask and the third byte holds the other
                // six: E2 A0 84 gives 0x04.
                ASSERT_EQ(second & 0xfc, 0xa0);
                put(static_cast<std::uint8_t>(((second & 3) << 6) | (third & 0x3f)));
                i += 3;
            }
        }
    }

    // The cursor moves on without wrapping. It may rest just past the last column, but writing
    // another cell from there fails, so the encoder has to move the cursor for each new row.
    void put(std::uint8_t cell) {
        ASSERT_LT(row, rows);
        ASSERT_LT(column, columns);
        dots[row * columns + column] = cell;
        ++column;
    }
};

// Whether the dot at (x, y) of a braille picture is lit.
bool dotLit(const std::vector<std::uint8_t>& cells, int columns, int x, int y) {
    // Unicode numbers the upper three rows down the left column and then down the right, and gives
    // the fourth row the two top bits, so the mask needs a table.
    constexpr std::uint8_t bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    // A cell is 2 dots wide and 4 high. The dot at (5, 6) is in column 2, row 1 of the cells and
    // uses bit[2][1], which is 0x20.
    return (cells[(y / 4) * columns + x / 2] & bit[y % 4][x % 2]) != 0;
}

TEST(TerminalBraille, LayoutFitsTheTerminal) {
    struct Case {
        int columns, rows;
        PictureLayout expected;  // width, height (dots), columns, rows, left, top
    };
    // The picture keeps 320 to 200, is not enlarged beyond that, and is centred. On 80 x 24 the
    // height allows 96 dots, so the width is 153, cut to 76 whole cells or 152 dots, with a margin
    // of (80 - 76) / 2 = 2.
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

// At 160 x 50 cells there are 320 x 200 dots, one for each pixel. Braille carries no colour here,
// so the check is only whether a pixel is black.
TEST(TerminalBraille, FullSizeShowsEveryPixelAsItsOwnDot) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = brailleLayout(160, 50);
    std::vector<std::uint8_t> cells = brailleCells(pixels, layout.columns, layout.rows);
    Grid grid(160, 50);
    // An all-zero set of cells stands for a cleared screen, so the update holds all that is needed
    // to draw the picture on the fresh grid.
    grid.apply(brailleUpdate(std::vector<std::uint8_t>(cells.size(), 0), cells, layout));
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            ASSERT_EQ(dotLit(grid.dots, 160, x, y), pixels[y * screenWidth + x] != black)
                << x << "," << y;
        }
    }
}

TEST(TerminalBraille, ScaledDownNeverLosesALitPixel) {
    for (auto [columns, rows] : {std::pair{80, 24}, std::pair{100, 30}, std::pair{37, 11}}) {
        PictureLayout layout = brailleLayout(columns, rows);
        // Steps of 7 share no factor with the cell sizes, so the pixels tried fall on varied
        // places within a cell.
        for (int y = 0; y < screenHeight; y += 7) {
            for (int x = 0; x < screenWidth; x += 7) {
                Pixels pixels = blankScreen();
                pixels[y * screenWidth + x] = white;
                std::vector<std::uint8_t> cells = brailleCells(pixels, layout.columns, layout.rows);
                int lit = 0;
                for (std::uint8_t cell : cells) {
                    lit += __builtin_popcount(cell);
                }
                // One lit pixel must light one dot: none would lose it, and two would thicken it.
                ASSERT_EQ(lit, 1) << x << "," << y << " on " << columns << "x" << rows;
                // Position scales by integer division. On 80 x 24 the layout is 152 x 96 dots, so
                // pixel (161, 98) lands on dot (76, 47).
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

    // Pixel (100, 50) is in cell column 50, row 12, on the third dot row, so its mask is 0x04.
    // With margins of 20 and 5 and counting from 1, the cursor goes to row 18, column 71.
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
    Grid grid(200, 60);
    // The second update holds only differences, so the grid has to be brought to the earlier
    // picture first.
    grid.apply(brailleUpdate(std::vector<std::uint8_t>(before.size(), 0), after, layout));
    grid.apply(brailleUpdate(after, third, layout));
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            // The grid covers the whole terminal while the cells cover only the picture, so the
            // margins are added on one side alone.
            ASSERT_EQ(grid.dots[(row + layout.top) * 200 + column + layout.left],
                      third[row * layout.columns + column]);
        }
    }
}

// Replays a sixel image into colour numbers, by matching its palette back to the 16 colours.
Pixels decodeSixel(const std::string& bytes, int& width, int& height) {
    // EXPECT is used throughout because a failed ASSERT returns without a value, which a function
    // with a result does not allow.
    EXPECT_EQ(bytes.substr(0, 2), "\x1bP");
    std::size_t at = bytes.find('q') + 1;
    EXPECT_EQ(bytes[at], '"');
    // Reads one decimal number and moves past it. With no digits at that place stoi throws, which
    // also fails the test.
    auto number = [&]() {
        std::size_t used = 0;
        int value = std::stoi(bytes.substr(at), &used);
        at += used;
        return value;
    };
    // The raster attributes are four numbers. The first two give the pixel aspect and are read
    // only to step over them; width and height follow.
    ++at;
    number();
    ++at;
    number();
    ++at;
    width = number();
    ++at;
    height = number();
    // 255 is no palette number, so a pixel that the image leaves unpainted cannot pass for black.
    Pixels pixels(static_cast<std::size_t>(width) * height, 255);
    std::map<int, std::uint8_t> registers;
    int colour = 0;
    int x = 0;
    int bandTop = 0;
    while (at < bytes.size() && bytes[at] != '\x1b') {
        char c = bytes[at];
        // A # with a number selects a colour register; when ;2 and three percentages follow, it
        // defines the register as well.
        if (c == '#') {
            ++at;
            colour = number();
            if (bytes[at] == ';') {
                ++at;
                EXPECT_EQ(number(), 2);
                int rgb[3];
                for (int& part : rgb) {
                    ++at;
                    // Colours come as whole percentages: 0x55 is 85, sent as 33 percent, and comes
                    // back as 33 * 255 / 100 = 84.
                    part = number() * 255 / 100;
                }
                for (std::uint8_t n = 0; n < 16; ++n) {
                    std::uint32_t value = paletteRgb[n];
                    // A whole percent is 2.55 steps of 255 and the division above drops a fraction
                    // more, so a true match may be up to 3 off.
                    if (std::abs(int((value >> 16) & 255) - rgb[0]) <= 3 &&
                        std::abs(int((value >> 8) & 255) - rgb[1]) <= 3 &&
                        std::abs(int(value & 255) - rgb[2]) <= 3) {
                        registers[colour] = n;
                    }
                }
            }
            // The position is already past the numbers, so the step at the end of the loop must
            // not run.
            continue;
        }
        // In a run such as !20 and a character, the character after the count is what gets
        // repeated. Without a ! it is drawn once.
        int repeat = 1;
        if (c == '!') {
            ++at;
            repeat = number();
            c = bytes[at];
        }
        ++at;
        // The $ goes back to the left edge of the same band so that another colour can be laid
        // over it; the - starts the next band, six rows lower.
        if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            bandTop += 6;
        } else {
            EXPECT_GE(c, 63);
            for (int i = 0; i < repeat; ++i, ++x) {
                for (int r = 0; r < 6; ++r) {
                    // A character holds six pixels in a column, with the lowest bit on top: B is
                    // 66, and 66 - 63 = 3 paints the upper two. Clear bits paint nothing, so
                    // colours drawn earlier in the band stay.
                    if (((c - 63) >> r) & 1) {
                        EXPECT_LT(x, width);
                        EXPECT_LT(bandTop + r, height);
                        pixels[static_cast<std::size_t>(bandTop + r) * width + x] =
                            registers.at(colour);
                    }
                }
            }
        }
    }
    // Only the terminator may be left, so bytes after the image would fail here too.
    EXPECT_EQ(bytes.substr(at), "\x1b\\");
    return pixels;
}

TEST(TerminalSixel, DecodesBackToTheScaledScreen) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(120, 40, 8, 16);  // 960 x 720 fits under 39 rows
    // One of the 40 rows is kept free. The other 39 rows of 16 pixels give 624, and a 4:3 picture
    // of that height is 832 wide, or 104 columns of 8.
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
        // Enlarging repeats screen pixels, found by integer division: (100, 50) in the 832 x 624
        // image comes from (38, 16) on the screen.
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
    // The region's first value is the row length of the scaled picture, needed to step from row to
    // row; then come left, top, width and height. 37 rows make six full bands and a seventh with
    // one row, whose lower five bits must stay clear.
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
    // The line at y = 10 falls in row 10 * 87 / 200 = 4. Taking just one source row for it, 4 *
    // 200 / 87 = 9, would miss the line, so shrinking has to look at all the pixels a target pixel
    // covers. The range leaves out the corners of the box.
    for (int x = 20 * width / screenWidth + 1; x < 299 * width / screenWidth; ++x) {
        EXPECT_NE(decoded[row * width + x], black) << x;
    }
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 14), 1);  // the lone yellow pixel
}

// Reads a zlib stream of fixed-code deflate blocks, as the encoder writes them.
std::vector<std::uint8_t> inflateFixed(const std::string& stream) {
    std::vector<std::uint8_t> out;
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31. They are
    // otherwise skipped, which is why reading starts at bit 16.
    EXPECT_EQ(
        (static_cast<std::uint8_t>(stream[0]) * 256 + static_cast<std::uint8_t>(stream[1])) % 31,
        0);
    std::size_t bit = 16;
    // Deflate fills each byte from its lowest bit. Reading past the end throws through at(), so a
    // cut stream fails and does not loop.
    auto next = [&]() {
        unsigned value = (static_cast<std::uint8_t>(stream.at(bit / 8)) >> (bit % 8)) & 1;
        ++bit;
        return value;
    };
    // Plain numbers are stored low bit first, so each new bit goes above the ones already read.
    auto bits = [&](int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            value |= next() << i;
        }
        return value;
    };
    // Huffman codes are stored the other way, high bit first. The value passed in is the part
    // already read, so a 7-bit code can be lengthened one bit at a time.
    auto code = [&](int count, unsigned value) {
        for (int i = 0; i < count; ++i) {
            value = (value << 1) | next();
        }
        return value;
    };
    // Indexed by symbol - 257. Symbol 266 has base 13 and one extra bit, so it stands for a length
    // of 13 or 14.
    const int lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Indexed by the distance code. A distance of 300 is code 16, with base 257 and the value 43
    // in its 7 extra bits.
    const int distanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    const int distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    bool last = false;
    while (!last) {
        last = bits(1) == 1;
        EXPECT_EQ(bits(2), 1u) << "only fixed-code blocks";
        for (;;) {
            // The fixed codes are 7, 8 or 9 bits long and the value of the first bits tells which.
            // Up to 0x17 seven are enough. The letter A, 65, is 0x71 in eight bits; its first
            // seven are 0x38, so one more is read.
            unsigned value = code(7, 0);
            int symbol;
            if (value <= 0x17) {
                symbol = 256 + static_cast<int>(value);
            } else {
                value = code(1, value);
                if (value >= 0x30 && value <= 0xbf) {
                    symbol = static_cast<int>(value) - 0x30;
                } else if (value >= 0xc0 && value <= 0xc7) {
                    symbol = 280 + static_cast<int>(value) - 0xc0;
                } else {
                    // Eight bits of 0xc8 or above begin a 9-bit code. These run from 0x190 and
                    // stand for the bytes 144 to 255.
                    symbol = 144 + static_cast<int>(code(1, value)) - 0x190;
                }
            }
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) {
                break;
            }
            // The reading order is fixed by the format: length extra bits, distance code, then
            // distance extra bits.
            int length =
                lengthBase[symbol - 257] + static_cast<int>(bits(lengthExtra[symbol - 257]));
            int distanceCode = static_cast<int>(code(5, 0));
            int distance =
                distanceBase[distanceCode] + static_cast<int>(bits(distanceExtra[distanceCode]));
            EXPECT_LE(distance, static_cast<int>(out.size()));
            // Copying goes byte by byte because the source may overlap what is being written:
            // distance 1 and length 5 repeat the last byte five times.
            for (int i = 0; i < length; ++i) {
                out.push_back(out[out.size() - distance]);
            }
        }
    }
    // Adler-32 over the unpacked bytes, with a starting at 1, so an empty input has the checksum
    // 1.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The checksum starts on a whole byte, so unused bits of the last one are passed over: after
    // bit 19 it begins at byte 3. It is four bytes, high byte first, and nothing may follow.
    std::size_t end = (bit + 7) / 8;
    EXPECT_EQ(stream.size(), end + 4);
    std::uint32_t check = 0;
    for (std::size_t i = end; i < end + 4 && i < stream.size(); ++i) {
        check = (check << 8) | static_cast<std::uint8_t>(stream[i]);
    }
    EXPECT_EQ(check, (b << 16) | a);
    return out;
}

TEST(TerminalDeflate, RoundTripsAnyBytes) {
    std::vector<std::uint8_t> data;
    // A fixed seed gives the same data on each run. The unsigned multiplication wraps on overflow,
    // which is well defined.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245 + 12345;
        // Random stretches, runs and repeats of the row above.
        if (i % 1000 < 400) {
            data.push_back(static_cast<std::uint8_t>(seed >> 16));
        } else if (i % 1000 < 700) {
            // Each thousand begins with 400 random bytes, so back() has a byte to repeat and the
            // look 300 back stays inside the data.
            data.push_back(data.back());
        } else {
            data.push_back(data[data.size() - 300]);
        }
    }
    EXPECT_EQ(inflateFixed(zlibCompress(data, 3, 300)), data);
    // Empty input must still give a valid stream: a header, an end-of-block symbol and the
    // checksum.
    EXPECT_EQ(inflateFixed(zlibCompress({}, 3, 300)), std::vector<std::uint8_t>{});
}

std::string base64Decode(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        group = (group << 6) | static_cast<unsigned>(digits.find(c));
        // Four digits of 6 bits make 24 bits, or three bytes; each cast keeps only the low 8 bits
        // of the shifted group.
        if (++count == 4) {
            out += static_cast<char>(group >> 16);
            out += static_cast<char>(group >> 8);
            out += static_cast<char>(group);
            group = 0;
            count = 0;
        }
    }
    // Three digits hold 18 bits: two bytes and 2 bits of padding. Two digits hold 12 bits: one
    // byte and 4 of padding, so QQ== gives 1040 >> 4 = 65, an A.
    if (count == 3) {
        out += static_cast<char>(group >> 10);
        out += static_cast<char>(group >> 2);
    } else if (count == 2) {
        out += static_cast<char>(group >> 4);
    }
    return out;
}

TEST(TerminalKitty, DecodesBackToTheScreen) {
    Pixels pixels = sampleScreen();
    PictureLayout layout = imageLayout(120, 40, 8, 16);
    std::string bytes = kittyImage(pixels, layout);
    // Chunks of at most 4096 payload bytes; the first carries the keys, the last m=0.
    std::string payload;
    std::string keys;
    std::size_t at = 0;
    int chunks = 0;
    bool ended = false;
    while (at < bytes.size()) {
        ASSERT_EQ(bytes.substr(at, 3), "\x1b_G");
        // A chunk with m=0 closes the image, so no other chunk may come after it.
        ASSERT_FALSE(ended);
        std::size_t semicolon = bytes.find(';', at);
        std::size_t end = bytes.find("\x1b\\", at);
        std::string control = bytes.substr(at + 3, semicolon - at - 3);
        if (chunks == 0) {
            keys = control;
        }
        ended = control.ends_with("m=0");
        std::string part = bytes.substr(semicolon + 1, end - semicolon - 1);
        EXPECT_LE(part.size(), 4096u);
        // The pieces are joined before decoding, since the base64 text and the compressed stream
        // run on across chunks.
        payload += part;
        at = end + 2;
        ++chunks;
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(chunks, 0);
    for (const char* key : {"a=T", "f=24", "o=z", "s=320", "v=200", "c=104", "r=39", "C=1"}) {
        // Commas around both strings make the whole key and value match, so r=39 is not found
        // inside r=390.
        EXPECT_NE(("," + keys + ",").find(std::string(",") + key + ","), std::string::npos)
            << key << " in " << keys;
    }
    // The encoder's steps are undone in reverse: base64 first, then deflate, which leaves three
    // bytes a pixel in the order red, green, blue.
    std::vector<std::uint8_t> rgb = inflateFixed(base64Decode(payload));
    ASSERT_EQ(rgb.size(), pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint32_t value = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
        ASSERT_EQ(value, paletteRgb[pixels[i]]) << "pixel " << i;
    }
}

}  // namespace

}  // namespace quarlow
