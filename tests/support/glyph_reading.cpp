/*
 * Recognises text in screen pixels by comparing each 8 x 8 cell with the font's glyphs, one code
 * after another.
 */
#include "support/glyph_reading.h"

#include "console/font.h"
#include "console/text.h"

namespace quarlow {

bool cellShowsGlyph(const ScreenPixels& pixels, int row, int column, std::uint8_t code,
                    std::uint8_t xorMask, int fromPixelRow) {
    const auto& glyph = glyphOf(code);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel.
            bool lit = (glyph[y] >> (7 - x)) & 1;
            std::uint8_t expected = lit ? textColour : backgroundColour;
            if (y >= fromPixelRow) {
                expected ^= xorMask;
            }
            // Row 2, column 3 starts at pixel x = 16, y = 8.
            if (pixels[((row - 1) * 8 + y) * screenWidth + (column - 1) * 8 + x] != expected) {
                return false;
            }
        }
    }
    return true;
}

char cellCharacter(const ScreenPixels& pixels, int row, int column, int lastCode) {
    // Codes are tried upwards, so where two glyphs look the same the lower code is given.
    for (int code = 32; code <= lastCode; ++code) {
        if (cellShowsGlyph(pixels, row, column, static_cast<std::uint8_t>(code))) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

std::string textRow(const ScreenPixels& pixels, int row, int lastCode) {
    std::string text;
    for (int column = 1; column <= textColumns; ++column) {
        text += cellCharacter(pixels, row, column, lastCode);
    }
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, which erases the whole
    // string.
    return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace quarlow
