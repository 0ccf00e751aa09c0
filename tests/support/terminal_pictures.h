#pragma once

// Screens to draw and readers that take what the terminal's picture encoders write back to
// pixels, for the tests of those encoders and of the terminal back end.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quarlow {

using Pixels = std::vector<std::uint8_t>;

// The 320 x 200 screen all black.
Pixels blankScreen();
// Lines of every kind the game draws: a box, diagonals and a few lone pixels, in more than
// one colour.
Pixels sampleScreen();

// A terminal grid just big enough to replay what the braille and half-block encoders write:
// cursor moves (CSI row;column H), colour changes (CSI ... m, passed over), blanks, braille
// characters and the block characters.
struct BrailleGrid {
    int columns;
    int rows;
    std::vector<std::uint8_t> dots;         // per cell: braille dot bits; a blank is 0
    std::vector<std::uint32_t> characters;  // per cell: the code point shown; a blank is ' '
    int row = 0;
    int column = 0;

    BrailleGrid(int columns, int rows);
    void apply(const std::string& bytes);
    void put(std::uint32_t character);
};

// Whether the dot at (x, y) of a braille picture of `columns` cells a row is lit.
bool dotLit(const std::vector<std::uint8_t>& cells, int columns, int x, int y);

// Replays a sixel image into colour numbers, by matching its palette back to the 16 colours;
// 255 where it paints nothing.
Pixels decodeSixel(const std::string& bytes, int& width, int& height);

// The image a graphics-protocol terminal shows after the commands in `bytes`: whole images
// (a=T) and rectangles written over them (a=f), inflated with zlib, as 0xRRGGBB values.
struct GraphicsCanvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    // The keys of the last command, by name.
    std::map<std::string, std::string> keys;
    int commands = 0;

    void apply(const std::string& bytes);
};

}  // namespace quarlow
