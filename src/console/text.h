#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/text_cursor.h"

namespace quarlow {

constexpr int textColumns = 40;
constexpr int textRows = 25;
constexpr int textAreaRows = 24;  // rows 1..24 print and scroll; row 25 never moves

// Paints the 8 x 8 cell at (row, column) with the glyph of `code`: glyph pixels in the text
// colour, every other pixel in the background colour.
void drawCharacter(int row, int column, std::uint8_t code);

// How the line editor marks the cell where the player types (its pixels exclusive-ored with
// the text colour): the whole cell, or its lower half in insert mode.
enum class TextMark { None, Whole, LowerHalf };
struct ShownText {
    std::uint8_t code;
    TextMark mark;
};
// The character printed or typed at (row 1..25, column 1..40) as the screen shows it now, for
// back ends that show text as text: none when nothing was printed there since the screen was
// last cleared, or when the cell has been drawn over since (its pixels no longer show that
// character, plain or marked). Scrolling the text area moves the characters with it. A cell
// where nothing was printed that shows just the mark reads as a marked blank.
std::optional<ShownText> shownTextCell(int row, int column);

// Draws one character at the text cursor as printing does (wrapping from column 41 first)
// and moves the cursor on.
void putCharacter(std::uint8_t code);

// Column 1 of the next row; on row 24 the text area scrolls up by one row instead.
void lineBreak();

// Prints the text as a whole line: moves to a new row first when it does not fit in what is
// left of the current row, wraps at column 41, and ends with a line break.
void printLine(std::string_view text);

}  // namespace quarlow
