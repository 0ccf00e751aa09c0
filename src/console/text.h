#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/text_cursor.h"
#include "seam/screen_format.h"

namespace quarlow {

constexpr int textAreaRows = 24;  // rows 1..24 print and scroll; row 25 never moves

// Paints the 8 x 8 cell at (row, column) with the glyph of `code`: glyph pixels in the text
// colour, every other pixel in the background colour.
void drawCharacter(int row, int column, std::uint8_t code);

// Draws one character at the text cursor as printing does (wrapping from column 41 first)
// and moves the cursor on.
void putCharacter(std::uint8_t code);

// Column 1 of the next row; on row 24 the text area scrolls up by one row instead.
void lineBreak();

// Prints the text as a whole line: moves to a new row first when it does not fit in what is
// left of the current row, wraps at column 41, and ends with a line break.
void printLine(std::string_view text);

}  // namespace quarlow
