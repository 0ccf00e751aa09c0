#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"

namespace quarlow {

// Reading text back from the screen's pixels through the console's font. Rows and columns of
// the 40 x 25 text grid count from 1.

// Whether the cell shows exactly the glyph of `code` in the text colour on the background,
// with `xorMask` applied to its pixel rows from `fromPixelRow` on (the line editor's mark).
bool cellShowsGlyph(const ScreenPixels& pixels, int row, int column, std::uint8_t code,
                    std::uint8_t xorMask = 0, int fromPixelRow = 0);

// The character, code 32 to `lastCode`, whose glyph the cell shows; '?' for a cell that shows
// anything else (parts of lines, a mark). An empty cell reads as a blank.
char cellCharacter(const ScreenPixels& pixels, int row, int column, int lastCode);

// One text row read cell by cell as cellCharacter does, trailing blanks dropped.
std::string textRow(const ScreenPixels& pixels, int row, int lastCode);

}  // namespace quarlow
