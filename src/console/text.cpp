/*
 * Prints characters into 8 x 8 pixel cells at the text cursor. The pixels and the record of
 * character codes change together: drawing a cell records its code, and scrolling moves both.
 * printLine goes through putCharacter and lineBreak, and hands its text on as words at the end.
 */
#include "console/text.h"

#include "console/edit_words.h"
#include "console/font.h"
#include "console/screen.h"
#include "console/text_grid.h"
#include "console/words.h"

namespace quarlow {

namespace {

constexpr int cellSize = 8;

void scrollTextArea() {
    const ScreenPixels& pixels = screenPixels();
    // Going down the screen, each pixel row is read before it is overwritten, so the copy works in
    // place.
    for (int y = 0; y < (textAreaRows - 1) * cellSize; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            setPixel(x, y, pixels[(y + cellSize) * screenWidth + x]);
        }
    }
    for (int y = (textAreaRows - 1) * cellSize; y < textAreaRows * cellSize; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            setPixel(x, y, backgroundColour);
        }
    }
    scrollCharacters(1, textAreaRows);
}

}  // namespace

void drawCharacter(int row, int column, std::uint8_t code) {
    const auto& glyph = glyphOf(code);
    int left = (column - 1) * cellSize;
    int top = (row - 1) * cellSize;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            // Bit 7 is the leftmost pixel: a glyph row of 0x80 lights x = 0.
            bool lit = (glyph[y] >> (7 - x)) & 1;
            setPixel(left + x, top + y, lit ? textColour : backgroundColour);
        }
    }
    recordCharacter(row, column, code);
}

void putCharacter(std::uint8_t code) {
    // Wrapping waits for the next character, so a line of exactly 40 leaves column 41 and
    // printLine's closing break adds no blank row.
    if (textCursor().column > textColumns) {
        lineBreak();
    }
    TextCursor cursor = textCursor();
    drawCharacter(cursor.row, cursor.column, code);
    ++cursor.column;
    setTextCursor(cursor);
}

void lineBreak() {
    TextCursor cursor = textCursor();
    cursor.column = 1;
    if (cursor.row < textAreaRows) {
        ++cursor.row;
    } else {
        scrollTextArea();
        cursor.row = textAreaRows;
    }
    setTextCursor(cursor);
}

void printLine(std::string_view text) {
    // At column 11, 30 cells are free: 31 characters start a new row first.
    int free = textColumns - (textCursor().column - 1);
    if (static_cast<int>(text.size()) > free && textCursor().column != 1) {
        lineBreak();
    }
    for (char c : text) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    lineBreak();
    showWords(textInWords(text));
}

}  // namespace quarlow
