#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/attached_platform.h"
#include "console/font.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "support/glyph_reading.h"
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

    static bool cellShows(int row, int column, std::uint8_t code, std::uint8_t xorMask = 0,
                          int fromPixelRow = 0) {
        return cellShowsGlyph(screenPixels(), row, column, code, xorMask, fromPixelRow);
    }

    // The text of a row as shown, any code from 32 up, trailing blanks dropped.
    static std::string rowText(int row) { return textRow(screenPixels(), row, 255); }

    HeadlessPlatform platform;
};

}  // namespace quarlow
