/*
 * Keeps one code per text cell, row by row, apart from the pixels. Rows and columns count from 1
 * and are not range-checked here.
 */
#include "console/text_grid.h"

#include <array>

#include "seam/screen_format.h"

namespace quarlow {

namespace {

// Lies outside 0..255, so even code 0 differs from an empty cell; this is why the elements are 16
// bits wide and signed.
constexpr std::int16_t nothing = -1;

using Grid = std::array<std::int16_t, textColumns * textRows>;

Grid makeEmpty() {
    Grid grid;
    grid.fill(nothing);
    return grid;
}

Grid grid = makeEmpty();

std::int16_t& at(int row, int column) {
    // With 40 columns, row 2, column 1 is index 40.
    return grid[(row - 1) * textColumns + (column - 1)];
}

}  // namespace

void recordCharacter(int row, int column, std::uint8_t code) {
    at(row, column) = code;
}

std::optional<std::uint8_t> recordedCharacter(int row, int column) {
    std::int16_t code = at(row, column);
    if (code == nothing) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(code);
}

void forgetCharacters() {
    grid.fill(nothing);
}

void scrollCharacters(int firstRow, int lastRow) {
    // Top to bottom, so each row is read before it is overwritten.
    for (int row = firstRow; row < lastRow; ++row) {
        for (int column = 1; column <= textColumns; ++column) {
            at(row, column) = at(row + 1, column);
        }
    }
    for (int column = 1; column <= textColumns; ++column) {
        at(lastRow, column) = nothing;
    }
}

}  // namespace quarlow
