#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/font.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "support/headless_platform.h"

namespace quarlow {

// A console on the headless back end in graphics mode, with an empty keyboard queue.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        attachPlatform(platform);
        discardWaitingKeys();
        setGraphicsMode();
    }

    // The character whose glyph fills the cell exactly as drawn, or '?' when the cell holds
    // anything else (parts of lines, an inverted mark). An empty cell reads as a blank.
    static char cellText(int row, int column) {
        for (int code = 32; code < 256; ++code) {
            if (cellShows(row, column, static_cast<std::uint8_t>(code))) {
                return static_cast<char>(code);
            }
        }
        return '?';
    }

    static bool cellShows(int row, int column, std::uint8_t code, std::uint8_t xorMask = 0,
                          int fromPixelRow = 0) {
        const auto& glyph = glyphOf(code);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool lit = (glyph[y] >> (7 - x)) & 1;
                std::uint8_t expected = lit ? textColour : backgroundColour;
                if (y >= fromPixelRow) {
                    expected ^= xorMask;
                }
                if (pixelAt((column - 1) * 8 + x, (row - 1) * 8 + y) != expected) {
                    return false;
                }
            }
        }
        return true;
    }

    // The text of a row as shown, trailing blanks dropped.
    static std::string rowText(int row) {
        std::string text;
        for (int column = 1; column <= textColumns; ++column) {
            text += cellText(row, column);
        }
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    HeadlessPlatform platform;
};

}  // namespace quarlow
