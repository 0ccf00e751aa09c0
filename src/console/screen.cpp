#include "console/screen.h"

#include <string>

#include "console/attached_platform.h"
#include "console/text_cells.h"
#include "console/text_cursor.h"
#include "console/text_grid.h"
#include "console/words.h"
#include "failure/failure.h"

namespace quarlow {

namespace {
ScreenPixels pixels{};
TextCells textCells{};         // read afresh for each frame that shows text
bool textCellsRead = false;    // whether textCells holds a reading, not the empty grid
std::string frameWords;        // the words the last frame handed over
std::string frameScreenWords;  // and what its screen said as a whole
bool graphicsMode = false;
}  // namespace

void setGraphicsMode() {
    if (!attachedPlatform().openDisplay()) {
        throw Failure(FailureKind::IllegalFunctionCall);
    }
    graphicsMode = true;
    clearScreen();
}

bool graphicsModeSet() {
    return graphicsMode;
}

void leaveGraphicsMode() {
    attachedPlatform().closeDisplay(currentFrame());
    graphicsMode = false;
}

void clearScreen() {
    pixels.fill(backgroundColour);
    setTextCursor({1, 1});
    forgetCharacters();
    clearScreenWords();
}

const ScreenPixels& screenPixels() {
    return pixels;
}

std::uint8_t pixelAt(int x, int y) {
    return pixels[y * screenWidth + x];
}

void setPixel(int x, int y, std::uint8_t colour) {
    pixels[y * screenWidth + x] = colour;
}

std::uint8_t* writablePixels() {
    return pixels.data();
}

Frame currentFrame() {
    if (attachedPlatform().showsText()) {
        readTextCells(pixels, textCells);
        textCellsRead = true;
    } else if (textCellsRead) {
        textCells.fill(std::nullopt);
        textCellsRead = false;
    }
    frameWords = takeNewWords();
    frameScreenWords = screenWords();
    return {pixels, textCells, frameWords, frameScreenWords};
}

void showScreen() {
    if (graphicsMode) {
        attachedPlatform().present(currentFrame());
    }
}

}  // namespace quarlow
