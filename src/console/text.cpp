#include "console/text.h"

#include "console/font.h"
#include "console/screen.h"
#include "console/text_grid.h"
#include "console/words.h"

namespace quarlow {

namespace {

constexpr int cellSize = 8;

void scrollTextArea() {
    const ScreenPixels& pixels = screenPixels();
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

// The line editor's mark over a cell where nothing was printed: the whole cell or its lower
// half in the text colour, the rest in the background colour.
std::optional<ShownText> shownMarkOnBlank(int row, int column) {
    int upper = 0;  // rows 0..3 in the text colour
    int lower = 0;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            std::uint8_t pixel = pixelAt((column - 1) * cellSize + x, (row - 1) * cellSize + y);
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

void drawCharacter(int row, int column, std::uint8_t code) {
    const auto& glyph = glyphOf(code);
    int left = (column - 1) * cellSize;
    int top = (row - 1) * cellSize;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            bool lit = (glyph[y] >> (7 - x)) & 1;
            setPixel(left + x, top + y, lit ? textColour : backgroundColour);
        }
    }
    recordCharacter(row, column, code);
}

std::optional<ShownText> shownTextCell(int row, int column) {
    // Where nothing was printed, the line editor's mark may still stand on a blank.
    std::optional<std::uint8_t> code = recordedCharacter(row, column);
    if (!code) {
        return shownMarkOnBlank(row, column);
    }
    // The pixel rows, each as eight bits of "text colour", and which rows are inverted.
    const auto& glyph = glyphOf(*code);
    int inverted = 0;  // bit y: row y of the cell shows the glyph inverted
    for (int y = 0; y < cellSize; ++y) {
        std::uint8_t plain = 0;
        std::uint8_t inverse = 0;
        for (int x = 0; x < cellSize; ++x) {
            std::uint8_t pixel = pixelAt((column - 1) * cellSize + x, (row - 1) * cellSize + y);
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

void putCharacter(std::uint8_t code) {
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
    int free = textColumns - (textCursor().column - 1);
    if (static_cast<int>(text.size()) > free && textCursor().column != 1) {
        lineBreak();
    }
    for (char c : text) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    lineBreak();
    showWords(text);
}

}  // namespace quarlow
