/*
 * Checks the corridor view that a player sees from a cell of a maze: which pieces the walk through
 * the cells ahead yields, in which order, and what they leave on the screen. Fixture mazes are
 * opened from the source tree and drawn on a traced headless screen. The walks are compared as
 * figures and piece lists, with the expected figures made by drawing the expected pieces directly,
 * so these tests rely on the piece drawing being right. The later tests compare lit pixels, where
 * different figures may give the same picture.
 */
#include "view/corridor_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maze/maze_file.h"
#include "view/view_piece.h"
#include "view_test_support.h"

namespace quarlow {
namespace {

using enum ViewPieceKind;

MazeFile openFixture(const std::string& name) {
    return openMazeFile(std::string(QUARLOW_SOURCE_DIR) + "/tests/view/fixtures/" + name);
}

// The figures of these pieces drawn one after another, straight through drawViewPiece.
std::vector<Figure> figuresOf(TracedScreen& screen, const std::vector<ViewPiece>& pieces) {
    // Drops what an earlier case drew, as the trace keeps growing until it is cleared.
    screen.clear();
    for (ViewPiece piece : pieces) {
        drawViewPiece(piece);
    }
    // Copied before the second clear empties the trace; that clear lets the caller's own drawing
    // start from nothing.
    std::vector<Figure> figures = screen.figures;
    screen.clear();
    return figures;
}

// One walk and its expected result. viewDepth is the number of cells visited, at most 4, and
// deepestCell is the record of the last of them: from cell 10 the walk visits 10, 11, 12 and 13,
// so the record is that of 13, with 14 to the north and 12 to the south.
struct WalkCase {
    const char* what;
    const char* maze;
    CellId cell;
    Facing facing;
    std::vector<ViewPiece> pieces;
    float viewDepth;
    CellRecord deepestCell;
};

// north, south, west, east, doorSide, doorTarget, exitSide
const CellRecord cell1 = {2, 0, 0, 0, 0, 0, 0};
// South leads to cell 2; the door is in side 1, the north wall. Sides count 1 north, 2 west, 3
// south, 4 east, unlike the order of the record's first four fields.
const CellRecord cell3 = {0, 2, 0, 0, 1, 5, 0};
// East leads to cell 2; the exit is in side 2, the west wall, so a walk west from cell 2 has it
// ahead.
const CellRecord cell4 = {0, 0, 0, 2, 0, 0, 2};

TEST(CorridorView, WalksDrawEachVisitedCellsPiecesInOrder) {
    // After the first corridor piece, each visited cell adds the next corridor piece if it opens
    // ahead, then its side openings, then its doorways. From cell 2 facing west: Corridor 1,
    // Corridor 2 because cell 4 lies ahead, both openings at 1, then cell 4's exit at 2. In the
    // long corridor the fourth cell still opens ahead, which gives a corridor piece at depth 5
    // though no fifth cell is visited.
    const std::vector<WalkCase> cases = {
        {"cell 1 north: through cells 1, 2, 3 to the door",
         "example.qrl",
         1,
         1,
         {{1, Corridor}, {2, Corridor}, {3, Corridor}, {2, LeftOpening}, {3, DoorwayAhead}},
         3,
         cell3},
        {"cell 3 south: the door behind is not drawn",
         "example.qrl",
         3,
         3,
         {{1, Corridor}, {2, Corridor}, {3, Corridor}, {2, RightOpening}},
         3,
         cell1},
        {"cell 2 west: the exit at the far end of cell 4",
         "example.qrl",
         2,
         2,
         {{1, Corridor}, {2, Corridor}, {1, LeftOpening}, {1, RightOpening}, {2, DoorwayAhead}},
         2,
         cell4},
        {"a wall ahead: the player's own cell alone",
         "example.qrl",
         3,
         1,
         {{1, Corridor}, {1, DoorwayAhead}},
         1,
         cell3},
        {"a corridor longer than four cells stops at the fourth",
         "walks.qrl",
         10,
         1,
         {{1, Corridor}, {2, Corridor}, {3, Corridor}, {4, Corridor}, {5, Corridor}},
         4,
         {14, 12, 0, 0, 0, 0, 0}},
        {"a corridor of exactly four cells",
         "walks.qrl",
         20,
         1,
         {{1, Corridor}, {2, Corridor}, {3, Corridor}, {4, Corridor}},
         4,
         {0, 22, 0, 0, 0, 0, 0}},
        {"a cell that leads into itself is visited four times",
         "walks.qrl",
         30,
         1,
         {{1, Corridor},
          {2, Corridor},
          {1, LeftOpening},
          {3, Corridor},
          {2, LeftOpening},
          {4, Corridor},
          {3, LeftOpening},
          {5, Corridor},
          {4, LeftOpening}},
         4,
         {30, 0, 31, 0, 0, 0, 0}},
        {"a door and the exit in one wall draw the same doorway twice",
         "walks.qrl",
         40,
         1,
         {{1, Corridor}, {1, DoorwayLeft}, {1, DoorwayLeft}},
         1,
         {0, 0, 0, 0, 2, 41, 2}},
        {"a door marked 5 seen facing east is a left-hand doorway; 9 is nothing",
         "walks.qrl",
         50,
         4,
         {{1, Corridor}, {1, DoorwayLeft}},
         1,
         {0, 0, 0, 0, 5, 1, 9}},
        {"a door marked 5 seen facing north is nothing",
         "walks.qrl",
         50,
         1,
         {{1, Corridor}},
         1,
         {0, 0, 0, 0, 5, 1, 9}},
        {"doors and exits behind the player are not drawn at any depth",
         "walks.qrl",
         60,
         1,
         {{1, Corridor}, {2, Corridor}, {3, Corridor}},
         3,
         {0, 61, 0, 0, 3, 0, 3}},
    };
    TracedScreen screen;
    for (const WalkCase& walk : cases) {
        SCOPED_TRACE(walk.what);
        MazeFile maze = openFixture(walk.maze);
        // Must come before the view is drawn: figuresOf clears the same screen, and would wipe the
        // figures to be compared.
        const std::vector<Figure> expected = figuresOf(screen, walk.pieces);
        CorridorView view = drawCorridorView(maze, walk.cell, walk.facing);
        // Together with the next check this shows that the returned pieces are the ones really
        // drawn, in the same order.
        EXPECT_EQ(screen.figures, expected);
        EXPECT_EQ(view.pieces, walk.pieces);
        EXPECT_EQ(view.viewDepth, walk.viewDepth);
        EXPECT_EQ(view.deepestCell, walk.deepestCell);
        // Walked without drawing: the same view, and nothing on the screen.
        screen.clear();
        CorridorView walked = walkCorridor(maze, walk.cell, walk.facing);
        EXPECT_TRUE(screen.figures.empty());
        EXPECT_EQ(walked.pieces, walk.pieces);
        EXPECT_EQ(walked.viewDepth, walk.viewDepth);
        EXPECT_EQ(walked.deepestCell, walk.deepestCell);
    }
}

// Each wall's doorway as seen from each facing: ahead, one turn left, one turn right, behind.
TEST(CorridorView, DoorsAndExitsStandInTheWallTheFacingMakesOfTheirSide) {
    // The side number that lies in each direction for one facing. The numbers run anticlockwise,
    // so left is the next number, with 1 after 4: facing 4 has side 1 on its left.
    struct Sides {
        Facing facing;
        int ahead, left, right, behind;
    };
    const std::vector<Sides> facings = {
        {1, 1, 2, 4, 3}, {2, 2, 3, 1, 4}, {3, 3, 4, 2, 1}, {4, 4, 1, 3, 2}};
    TracedScreen screen;
    MazeFile maze = openFixture("walks.qrl");
    for (const Sides& sides : facings) {
        const std::vector<std::pair<int, std::vector<ViewPiece>>> walls = {
            {sides.ahead, {{1, Corridor}, {1, DoorwayAhead}}},
            {sides.left, {{1, Corridor}, {1, DoorwayLeft}}},
            {sides.right, {{1, Corridor}, {1, DoorwayRight}}},
            {sides.behind, {{1, Corridor}}},
        };
        for (const auto& [side, pieces] : walls) {
            // Facing 1, side 2 is the left wall, so cells 82 and 92 must both show the left
            // doorway.
            for (int firstCell : {80, 90}) {  // 81..84 hold doors, 91..94 the exit
                SCOPED_TRACE(testing::Message()
                             << "cell " << firstCell + side << " facing " << sides.facing);
                // Done anew for each cell, because it also clears away the view drawn for the
                // previous one.
                const std::vector<Figure> expected = figuresOf(screen, pieces);
                drawCorridorView(maze, static_cast<CellId>(firstCell + side), sides.facing);
                EXPECT_EQ(screen.figures, expected);
            }
        }
    }
}

struct ScreenCase {
    CellId cell;
    Facing facing;
    std::vector<Figure> figures;
};

// The worked views as they stand on the screen: the edges of successive depths lie on one
// diagonal, so each shows as one line from the frame's corner to the deepest far end.
TEST(CorridorView, WorkedViewsOnTheScreen) {
    const Figure frame = box(45, 0, 275, 199);
    // For cell 1 the top left edges end at (85, 40), (105, 60) and (115, 70). Each is as far right
    // of 45 as it is below 0, so one line from (45, 0) to (115, 70) covers all three.
    const std::vector<ScreenCase> cases = {
        {1,
         1,
         {frame, box(85, 40, 235, 159), box(105, 60, 215, 139), box(115, 70, 205, 129),
          line(45, 0, 115, 70), line(275, 0, 205, 70), line(275, 199, 205, 129),
          line(45, 199, 115, 129), box(85, 139, 105, 60), box(140, 75, 180, 129)}},
        {3,
         3,
         {frame, box(85, 40, 235, 159), box(105, 60, 215, 139), box(115, 70, 205, 129),
          line(45, 0, 115, 70), line(275, 0, 205, 70), line(275, 199, 205, 129),
          line(45, 199, 115, 129), box(215, 60, 235, 139)}},
        {2,
         2,
         {frame, box(85, 40, 235, 159), box(105, 60, 215, 139), line(45, 0, 105, 60),
          line(275, 0, 215, 60), line(275, 199, 215, 139), line(45, 199, 105, 139),
          box(45, 159, 85, 40), box(235, 40, 275, 159), box(135, 70, 185, 139)}},
    };
    TracedScreen screen;
    MazeFile maze = openFixture("example.qrl");
    for (const ScreenCase& view : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << view.cell << " facing " << view.facing);
        screen.clear();
        for (const Figure& figure : view.figures) {
            if (figure.kind == Figure::Kind::Box) {
                drawBox(figure.first, figure.second);
            } else {
                drawLine(figure.first, figure.second);
            }
        }
        // Pixels are compared because the traces differ: the view draws an edge for each depth
        // where the case has a single line.
        const PixelSet expected = litPixels();
        screen.clear();
        drawCorridorView(maze, view.cell, view.facing);
        EXPECT_EQ(litPixels(), expected);
    }
}

// The corridor from cell 10 goes on after its fourth cell, the one from cell 20 ends there. They
// look alike because the corridor piece at depth 4 draws no far end, and the extra piece at depth
// 5 adds only the frame again and single points on its corners.
TEST(CorridorView, FourCellsEndingInAWallLookLikeALongerCorridor) {
    TracedScreen screen;
    MazeFile maze = openFixture("walks.qrl");
    drawCorridorView(maze, 10, 1);
    const PixelSet longer = litPixels();
    // Without this, two blank screens would count as equal.
    ASSERT_FALSE(longer.empty());
    screen.clear();
    drawCorridorView(maze, 20, 1);
    EXPECT_EQ(litPixels(), longer);
}

}  // namespace
}  // namespace quarlow
