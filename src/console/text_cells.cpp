#include "console/text_cells.h"

#include "console/font.h"
#include "console/text_grid.h"

namespace quarlow {

namespace {

constexpr int cellSize = 8;

// The line editor's mark over a cell where nothing was printed: the whole cell or its lower
// half in the text colour, the rest in the background colour.
std::optional<ShownText> shownMarkOnBlank(const ScreenPixels& pixels, int row, int column) {
    // Most blank cells are plain background: the mark's lower half is never missing a pixel.
    if (pixels[(row * cellSize - 1) * screenWidth + (column - 1) * cellSize] != textColour) {
        return std::nullopt;
    }
    int upper = 0;  // rows 0..3 in the text colour
    int lower = 0;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            std::uint8_t pixel =
                pixels[((row - 1) * cellSize + y) * screenWidth + (column - 1) * cellSize + x];
            if (pixel != textColour && pixel != backgroundColour) {
                return std::nullopt;
            }
            (y < cellSize / 2 ? upper : lower) += pixel == textColour;
        }
    }
    constexpr int half = cellSize * cellSize / 2;
    if (lower == half && (upper == half || upper == 0)) {
        return ShownText{' ', upper == half ? TextMark::Whole : TextMark::LowerHalf};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ShownText> shownTextCell(const ScreenPixels& pixels, int row, int column) {
    // Where nothing was printed, the line editor's mark may still stand on a blank.
    std::optional<std::uint8_t> code = recordedCharacter(row, column);
    if (!code) {
        return shownMarkOnBlank(pixels, row, column);
    }
    // The pixel rows, each as eight bits of "text colour", and which rows are inverted.
    const auto& glyph = glyphOf(*code);
    int inverted = 0;  // bit y: row y of the cell shows the glyph inverted
    for (int y = 0; y < cellSize; ++y) {
        std::uint8_t plain = 0;
        std::uint8_t inverse = 0;
        for (int x = 0; x < cellSize; ++x) {
            std::uint8_t pixel =
                pixels[((row - 1) * cellSize + y) * screenWidth + (column - 1) * cellSize + x];
            bool lit = (glyph[y] >> (7 - x)) & 1;
            plain |= (pixel == (lit ? textColour : backgroundColour)) << x;
            inverse |= (pixel == ((lit ? textColour : backgroundColour) ^ textColour)) << x;
        }
        if (plain == 0xff) {
            continue;
        }
        if (inverse != 0xff) {
            return std::nullopt;
        }
        inverted |= 1 << y;
    }
    // An all-blank row reads both ways; the marks are the whole cell or its lower half.
    if (inverted == 0) {
        return ShownText{*code, TextMark::None};
    }
    if (inverted == 0xff) {
        return ShownText{*code, TextMark::Whole};
    }
    if (inverted == 0xf0) {
        return ShownText{*code, TextMark::LowerHalf};
    }
    return std::nullopt;
}

void readTextCells(const ScreenPixels& pixels, TextCells& cells) {
    for (int row = 1; row <= textRows; ++row) {
        for (int column = 1; column <= textColumns; ++column) {
            cells[(row - 1) * textColumns + (column - 1)] = shownTextCell(pixels, row, column);
        }
    }
}

}  // namespace quarlow
