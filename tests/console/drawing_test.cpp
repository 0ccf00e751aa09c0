/*
 * Draws lines and boxes on a headless platform, reads the whole screen back as a set of lit pixels
 * and compares it with the expected set, so a stray pixel fails a test as surely as a lacking one.
 * The fixture attaches its platform and sets graphics mode before each test; the screen must be
 * cleared before each figure, since drawing adds to what is there. The last test stands outside
 * the fixture because it needs a process in which no graphics mode was set.
 */
#include "console/drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "console/attached_platform.h"
#include "console/screen.h"
#include "failure/failure.h"
#include "seam/platform.h"
#include "support/headless_platform.h"

namespace quarlow {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the screen that is not background; each must hold the foreground colour.
PixelSet litPixels() {
    PixelSet lit;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            // A pixel in a wrong colour is reported but still counted as lit, so the caller's
            // comparison shows its position as well.
            if (pixelAt(x, y) != backgroundColour) {
                EXPECT_EQ(pixelAt(x, y), foregroundColour) << "at " << x << "," << y;
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// Expects left <= right and top <= bottom; a reversed pair leaves out the two sides its loop runs
// along. The corners are inserted twice, which the set absorbs.
PixelSet outline(int left, int top, int right, int bottom) {
    PixelSet pixels;
    for (int x = left; x <= right; ++x) {
        pixels.insert({x, top});
        pixels.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        pixels.insert({left, y});
        pixels.insert({right, y});
    }
    return pixels;
}

class Drawing : public testing::Test {
protected:
    void SetUp() override {
        attachPlatform(platform);
        setGraphicsMode();
    }

    PixelSet lineAlone(Point first, Point second) {
        clearScreen();
        drawLine(first, second);
        return litPixels();
    }

    HeadlessPlatform platform;
};

struct LineCase {
    Point first;
    Point second;
    PixelSet pixels;
};

TEST_F(Drawing, LinesStepTheMinorAxisAfterAQuarterPixelInEitherDirection) {
    const std::vector<LineCase> cases = {
        {{0, 0}, {4, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{0, 0}, {8, 3}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 3}}},
        {{0, 0}, {3, 8}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}, {3, 8}}},
        // Rising to the right: the mirror image of (0, 0) to (8, 3).
        {{0, 3}, {8, 0}, {{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 0}, {7, 0}, {8, 0}}},
        {{10, 10}, {14, 14}, {{10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}}},
        {{5, 7}, {9, 7}, {{5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}}},
    };
    for (const LineCase& line : cases) {
        SCOPED_TRACE(testing::Message() << "(" << line.first.x << "," << line.first.y << ")-("
                                        << line.second.x << "," << line.second.y << ")");
        EXPECT_EQ(lineAlone(line.first, line.second), line.pixels);
        // Swapping the ends must not move a pixel. Stepping back from (8, 3), x = 7 lies at 2.625,
        // more than a quarter from 3, and would go to row 2; the expected (7, 3) holds only if
        // both orders are stepped from the same end.
        EXPECT_EQ(lineAlone(line.second, line.first), line.pixels);
    }
}

TEST_F(Drawing, VerticalLineAndSinglePoint) {
    PixelSet column;
    for (int y = 0; y < 200; ++y) {
        column.insert({45, y});
    }
    EXPECT_EQ(lineAlone({45, 0}, {45, 199}), column);
    EXPECT_EQ(lineAlone({45, 199}, {45, 0}), column);

    clearScreen();
    // A pixel left in colour 4 would still count as lit, so it is the colour check in litPixels
    // that shows the one-point line was drawn.
    setPixel(160, 100, 4);
    drawLine({160, 100}, {160, 100});
    EXPECT_EQ(litPixels(), (PixelSet{{160, 100}}));  // overdrawn in the foreground colour
}

TEST_F(Drawing, CoordinatesRoundToNearestWithHalvesToEven) {
    const std::vector<std::pair<float, int>> cases = {
        {37.5f, 38},   {38.5f, 38},  {117.5f, 118}, {202.5f, 202},   {-0.5f, 0},
        {126.5f, 126}, {37.49f, 37}, {38.51f, 39},  {0.4999999f, 0}, {1.5f, 2},
    };
    for (auto [value, pixel] : cases) {
        SCOPED_TRACE(value);
        // A line from a point to itself shows the rounding alone, with no stepping mixed in: 37.5
        // and 38.5 both go to 38.
        EXPECT_EQ(lineAlone({value, 100}, {value, 100}), (PixelSet{{pixel, 100}}));
        // 202 is a column on the screen but a row below it, where the line would be clipped away.
        if (pixel < screenHeight) {
            EXPECT_EQ(lineAlone({100, value}, {100, value}), (PixelSet{{100, pixel}}));
        }
    }
}

TEST_F(Drawing, LinesLeavingTheScreenAreClippedAtItsEdges) {
    PixelSet row10;
    for (int x = 0; x <= 10; ++x) {
        row10.insert({x, 10});
    }
    EXPECT_EQ(lineAlone({-35, 10}, {10, 10}), row10);
    EXPECT_EQ(lineAlone({10, 10}, {-35, 10}), row10);

    // The crossing with x = 0 is at y 17.78, drawn from (0, 18): the pixel rule runs from
    // the clipped end, not from the original one.
    const PixelSet fromCrossing = {{0, 18}, {1, 18}, {2, 19}, {3, 19}, {4, 19}, {5, 19},
                                   {6, 19}, {7, 20}, {8, 20}, {9, 20}, {10, 20}};
    // From (0, 18) to (10, 20) the slope is 0.2, so x = 2 lies at 18.4 and steps to 19. On the
    // original line it lies at 18.22 and would stay at 18.
    EXPECT_EQ(lineAlone({-35, 10}, {10, 20}), fromCrossing);
    EXPECT_EQ(lineAlone({10, 20}, {-35, 10}), fromCrossing);

    // Through two corners' worth of edges: in at the top-left corner, out at the bottom.
    PixelSet diagonal;
    for (int k = 0; k < 200; ++k) {
        diagonal.insert({k, k});
    }
    // With a slope of 1 the bottom edge cuts the line at (199, 199), before it can reach the right
    // edge.
    EXPECT_EQ(lineAlone({-10, -10}, {330, 330}), diagonal);
    EXPECT_EQ(lineAlone({330, 330}, {-10, -10}), diagonal);

    // Coordinates far beyond the 16-bit range are held at its ends, then clipped.
    PixelSet row5;
    for (int x = 0; x < screenWidth; ++x) {
        row5.insert({x, 5});
    }
    EXPECT_EQ(lineAlone({-1e9f, 5}, {1e9f, 5}), row5);
}

// The last case, (-20, 5) to (5, -20), passes outside the top-left corner: it meets y = 0 at x =
// -15 and x = 0 at y = -15. Its bounding box does overlap the screen, so comparing ranges of
// coordinates is not enough to reject it.
TEST_F(Drawing, LinesWhollyOffTheScreenDrawNothing) {
    const std::vector<std::pair<Point, Point>> cases = {
        {{-35, 10}, {-1, 150}},  {{320, 0}, {400, 199}},   {{0, -5}, {319, -1}},
        {{10, 250}, {300, 260}}, {{-40, 100}, {-40, 100}}, {{-20, 5}, {5, -20}},
    };
    for (auto [first, second] : cases) {
        SCOPED_TRACE(testing::Message() << first.x << "," << first.y);
        EXPECT_EQ(lineAlone(first, second), PixelSet{});
    }
}

TEST_F(Drawing, BoxesDrawTheSameOutlineFromAnyPairOfCorners) {
    const PixelSet frame = outline(45, 0, 275, 199);
    const std::vector<std::pair<Point, Point>> corners = {
        {{45, 0}, {275, 199}}, {{275, 199}, {45, 0}}, {{45, 199}, {275, 0}}, {{275, 0}, {45, 199}}};
    for (auto [first, second] : corners) {
        SCOPED_TRACE(testing::Message() << first.x << "," << first.y);
        // Without this the previous frame would stay lit and hide a side that was not drawn.
        clearScreen();
        drawBox(first, second);
        EXPECT_EQ(litPixels(), frame);
    }
}

TEST_F(Drawing, BoxesAreClippedSideBySide) {
    PixelSet visible;
    // The side at x = -35 vanishes whole; the box is not closed with a new side at x = 0, and the
    // top and bottom simply run to the edge.
    for (auto pixel : outline(-35, 40, 85, 159)) {
        if (pixel.first >= 0) {
            visible.insert(pixel);
        }
    }
    clearScreen();
    drawBox({-35, 159}, {85, 40});
    EXPECT_EQ(litPixels(), visible);

    clearScreen();
    // The corners round half to even, each by itself: 117.5 goes up to 118, while 202.5 and 126.5
    // go down to 202 and 126.
    drawBox({117.5f, 77}, {202.5f, 126.5f});
    EXPECT_EQ(litPixels(), outline(118, 77, 202, 126));
}

TEST_F(Drawing, TraceHoldsTheFiguresAsGivenUntilStopped) {
    std::vector<Figure> trace;
    traceFigures(&trace);
    drawLine({117.5f, 77}, {117.5f, 126.5f});
    drawBox({-35, 159}, {85, 40});
    // The trace is filled through a pointer to a local vector, so it has to be stopped before the
    // test returns. The line drawn next must leave no entry.
    traceFigures(nullptr);
    drawLine({0, 0}, {1, 1});
    const std::vector<Figure> expected = {
        {Figure::Kind::Line, {117.5f, 77}, {117.5f, 126.5f}},
        {Figure::Kind::Box, {-35, 159}, {85, 40}},
    };
    EXPECT_EQ(trace, expected);
}

// Runs `draw` and exits with status 0 when it fails with "Illegal function call".
template <typename Draw>
[[noreturn]] void exitWithItsFailure(Draw draw) {
    // The message goes to stderr because EXPECT_EXIT matches its pattern there. A draw that
    // returns normally ends with status 1, which the expected status 0 tells apart.
    try {
        draw();
    } catch (const Failure& failure) {
        std::fputs(failure.what(), stderr);
        std::exit(0);
    }
    std::exit(1);
}

TEST(DrawingWithoutScreen, FailsWithIllegalFunctionCall) {
    // A fresh process of its own, where the graphics screen has never been set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program anew for the child; a plain fork would inherit
    // the graphics mode set by earlier tests in the same process.
    EXPECT_EXIT(exitWithItsFailure([] {
                    drawLine({0, 0}, {1, 1});
                }),
                testing::ExitedWithCode(0), "^Illegal function call$");
    EXPECT_EXIT(exitWithItsFailure([] {
                    drawBox({0, 0}, {1, 1});
                }),
                testing::ExitedWithCode(0), "^Illegal function call$");
}

}  // namespace
}  // namespace quarlow
