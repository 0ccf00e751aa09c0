#pragma once

#include <cstdint>
#include <optional>

namespace quarlow {

// The character codes printed or typed on the 40 x 25 text grid since the screen was last
// cleared, by row 1..25 and column 1..40. Whether a cell's pixels still show its character is
// for the reader to check (shownTextCell in text_cells.h does).
void recordCharacter(int row, int column, std::uint8_t code);
std::optional<std::uint8_t> recordedCharacter(int row, int column);
void forgetCharacters();
// Rows firstRow + 1 .. lastRow move up by one row; lastRow is then empty.
void scrollCharacters(int firstRow, int lastRow);

}  // namespace quarlow
