#pragma once

#include <set>
#include <utility>
#include <vector>

#include "console/attached_platform.h"
#include "console/drawing.h"
#include "console/screen.h"
#include "seam/platform.h"
#include "support/headless_platform.h"

namespace quarlow {

inline Figure box(float x1, float y1, float x2, float y2) {
    return {Figure::Kind::Box, {x1, y1}, {x2, y2}};
}

inline Figure line(float x1, float y1, float x2, float y2) {
    return {Figure::Kind::Line, {x1, y1}, {x2, y2}};
}

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the screen that is not background.
inline PixelSet litPixels() {
    PixelSet lit;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (pixelAt(x, y) != backgroundColour) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// A graphics screen on a headless platform, with every figure drawn traced into `figures`.
struct TracedScreen {
    TracedScreen() {
        attachPlatform(platform);
        setGraphicsMode();
        traceFigures(&figures);
    }
    ~TracedScreen() { traceFigures(nullptr); }

    void clear() {
        clearScreen();
        figures.clear();
    }

    HeadlessPlatform platform;
    std::vector<Figure> figures;
};

}  // namespace quarlow
