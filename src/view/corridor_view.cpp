#include "view/corridor_view.h"

#include "maze/cell_lookup.h"
#include "view/view_piece.h"

namespace quarlow {

namespace {

using enum ViewPieceKind;

// A door or the exit in one of the cell's walls: the far wall is the facing itself, the left
// wall one turn to the left (facing + 1) and the right wall one turn to the right (facing - 1),
// computed without wrapping; the wrap of 4 to 1 and of 1 to 4 is tested on its own, and a side
// of 0 (no door) never counts as the right wall. The wall behind draws nothing.
void drawDoorway(float side, float f, float depth) {
    if (side == f) {
        drawViewPiece(depth, DoorwayAhead);
    }
    if (side == f + 1) {
        drawViewPiece(depth, DoorwayLeft);
    }
    if (side == 1 && f == 4) {
        drawViewPiece(depth, DoorwayLeft);
    }
    if (side == f - 1 && side != 0) {
        drawViewPiece(depth, DoorwayRight);
    }
    if (side == 4 && f == 1) {
        drawViewPiece(depth, DoorwayRight);
    }
}

void drawCellPieces(const CellRecord& record, const RelativeLinks& links, Facing facing,
                    float depth) {
    const float f = facing;
    // The frame and the player's own cell, once per view.
    if (depth == 1) {
        drawViewPiece(1, Corridor);
    }
    // The corridor carried on to the far end of the next cell.
    if (links.ahead != 0) {
        drawViewPiece(depth + 1, Corridor);
    }
    if (links.left != 0) {
        drawViewPiece(depth, LeftOpening);
    }
    if (links.right != 0) {
        drawViewPiece(depth, RightOpening);
    }
    drawDoorway(record.doorSide, f, depth);
    drawDoorway(record.exitSide, f, depth);
}

}  // namespace

CorridorView drawCorridorView(MazeFile& maze, CellId currentCell, Facing facing) {
    float depth = 1;
    CellId walkCell = currentCell;
    CellRecord record;
    RelativeLinks links;
    do {
        record = lookupCell(maze, walkCell);
        links = relativeLinks(record, facing);
        drawCellPieces(record, links, facing, depth);
        walkCell = links.ahead;
        depth += 1;
    } while (links.ahead != 0 && depth < 5);
    return {depth - 1, record};
}

}  // namespace quarlow
