/*
 * Checks the single pieces that a corridor view is built from: the exact figures for each kind and
 * depth, the insets behind them, and the pixels where half coordinates are rounded. Figures are
 * read from the trace of a headless screen, which gathers everything drawn until it is cleared.
 * Depths and kinds are passed as floats in places, so values between the whole numbers are tested
 * too.
 */
#include "view/view_piece.h"

#include <gtest/gtest.h>

#include <vector>

#include "view_test_support.h"

namespace quarlow {
namespace {

using enum ViewPieceKind;

// One piece and the figures it must draw, in drawing order, since the lists are compared element
// by element.
struct PieceCase {
    float depth;
    ViewPieceKind kind;
    std::vector<Figure> figures;
};

// The outline that every corridor piece draws first, whatever its depth.
const Figure frame = box(45, 0, 275, 199);

TEST(ViewPiece, FiguresOfEveryKindAtEveryDepth) {
    // The far end lies 40, 60, 70 and 75 inside the frame at depths 1 to 4: at depth 2, 45 + 60 =
    // 105 and 199 - 60 = 139. An opening fills the strip between the previous far end and its own,
    // as from 85 to 105 on the left at depth 2. A side doorway is a single post, at depth 1
    // standing 25 inside the frame and ending 25 above its bottom: x 70, y 174.
    const std::vector<PieceCase> cases = {
        {1,
         Corridor,
         {frame, box(85, 40, 235, 159), line(45, 0, 85, 40), line(275, 0, 235, 40),
          line(275, 199, 235, 159), line(45, 199, 85, 159)}},
        {2,
         Corridor,
         {frame, box(105, 60, 215, 139), line(45, 0, 105, 60), line(275, 0, 215, 60),
          line(275, 199, 215, 139), line(45, 199, 105, 139)}},
        {3,
         Corridor,
         {frame, box(115, 70, 205, 129), line(45, 0, 115, 70), line(275, 0, 205, 70),
          line(275, 199, 205, 129), line(45, 199, 115, 129)}},
        // The fourth cell's far end is left open.
        {4,
         Corridor,
         {frame, line(45, 0, 120, 75), line(275, 0, 200, 75), line(275, 199, 200, 124),
          line(45, 199, 120, 124)}},
        {5,
         Corridor,
         {frame, line(45, 0, 45, 0), line(275, 0, 275, 0), line(275, 199, 275, 199),
          line(45, 199, 45, 199)}},

        {1, RightOpening, {box(235, 40, 275, 159)}},
        {2, RightOpening, {box(215, 60, 235, 139)}},
        {3, RightOpening, {box(205, 70, 215, 129)}},
        {4, RightOpening, {box(200, 75, 205, 124)}},
        {1, LeftOpening, {box(45, 159, 85, 40)}},
        {2, LeftOpening, {box(85, 139, 105, 60)}},
        {3, LeftOpening, {box(105, 129, 115, 70)}},
        {4, LeftOpening, {box(115, 124, 120, 75)}},
        {1, DoorwayAhead, {box(125, 60, 195, 159)}},
        {2, DoorwayAhead, {box(135, 70, 185, 139)}},
        {3, DoorwayAhead, {box(140, 75, 180, 129)}},
        {4, DoorwayAhead, {box(142, 77, 178, 124)}},
        {1, DoorwayLeft, {line(70, 60, 70, 174)}},
        {2, DoorwayLeft, {line(95, 70, 95, 149)}},
        {3, DoorwayLeft, {line(110, 75, 110, 134)}},
        {4, DoorwayLeft, {line(117.5f, 77, 117.5f, 126.5f)}},
        {1, DoorwayRight, {line(250, 60, 250, 174)}},
        {2, DoorwayRight, {line(225, 70, 225, 149)}},
        {3, DoorwayRight, {line(210, 75, 210, 134)}},
        {4, DoorwayRight, {line(202.5f, 77, 202.5f, 126.5f)}},

        // Depths the walk never asks for these kinds at: all insets 0, reaching off the screen.
        {5, RightOpening, {box(275, 0, 355, 199)}},
        {5, LeftOpening, {box(-35, 199, 45, 0)}},
        {5, DoorwayAhead, {box(65, 0, 255, 199)}},
        {5, DoorwayLeft, {line(45, 0, 45, 199)}},
        {5, DoorwayRight, {line(275, 0, 275, 199)}},
    };
    TracedScreen screen;
    for (const PieceCase& piece : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(piece.kind) << " at depth " << piece.depth);
        screen.clear();
        drawViewPiece(piece.depth, piece.kind);
        EXPECT_EQ(screen.figures, piece.figures);
    }
}

TEST(ViewPiece, OnlyDepthsOneToFourExactlyHaveInsets) {
    // 3.999 and 4.001 show that a depth is neither rounded nor cut to a whole number before it is
    // matched.
    for (float depth : {0.0f, 5.0f, 6.0f, -1.0f, 1.5f, 3.999f, 4.001f}) {
        SCOPED_TRACE(depth);
        DepthInsets insets = depthInsets(depth);
        EXPECT_EQ(insets.sideDoorNear, 0);
        EXPECT_EQ(insets.farInset, 0);
        EXPECT_EQ(insets.doorInset, 0);
    }
}

TEST(ViewPiece, KindsOutsideOneToSixDrawNothing) {
    TracedScreen screen;
    for (float kind : {0.0f, 7.0f, 2.5f, -1.0f}) {
        // Both depths draw something for a valid kind, so an empty screen here is due to the kind.
        for (float depth : {1.0f, 4.0f}) {
            drawViewPiece(depth, kind);
        }
    }
    // The screen is not cleared between the calls, so one check covers them all.
    EXPECT_TRUE(screen.figures.empty());
    EXPECT_TRUE(litPixels().empty());
}

// The posts lie at x 117.5 and 202.5 and end at y 126.5. The expected pixels fit halves going to
// the even number: 118, 202 and 126. Rounding halves up would give 203 and 127 instead.
TEST(ViewPiece, DepthFourSidePostsRoundToColumns118And202) {
    TracedScreen screen;
    for (auto [kind, column] : {std::pair{DoorwayLeft, 118}, std::pair{DoorwayRight, 202}}) {
        SCOPED_TRACE(column);
        // Removes the left post, which would otherwise still be lit when the right one is checked.
        screen.clear();
        drawViewPiece(4, kind);
        PixelSet post;
        for (int y = 77; y <= 126; ++y) {
            post.insert({column, y});
        }
        EXPECT_EQ(litPixels(), post);
    }
}

}  // namespace
}  // namespace quarlow
