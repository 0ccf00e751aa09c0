#include "view/corridor_view.h"

#include "maze/cell_lookup.h"

namespace quarlow {

namespace {

using enum ViewPieceKind;

// The pieces of the view being walked, each drawn as it is found when the walk draws: a
// lookup that fails further on leaves the nearer cells on the screen.
struct Walk {
    std::vector<ViewPiece>& pieces;
    bool draw;
    void add(float depth, ViewPieceKind kind) {
        pieces.push_back({depth, kind});
        if (draw) {
            drawViewPiece(pieces.back());
        }
    }
};

// A door or the exit in one of the cell's walls: the far wall is the facing itself, the left
// wall one turn to the left (facing + 1) and the right wall one turn to the right (facing - 1),
// computed without wrapping; the wrap of 4 to 1 and of 1 to 4 is tested on its own, and a side
// of 0 (no door) never counts as the right wall. The wall behind shows nothing.
void addDoorway(Walk& walk, float side, float f, float depth) {
    if (side == f) {
        walk.add(depth, DoorwayAhead);
    }
    if (side == f + 1) {
        walk.add(depth, DoorwayLeft);
    }
    if (side == 1 && f == 4) {
        walk.add(depth, DoorwayLeft);
    }
    if (side == f - 1 && side != 0) {
        walk.add(depth, DoorwayRight);
    }
    if (side == 4 && f == 1) {
        walk.add(depth, DoorwayRight);
    }
}

void addCellPieces(Walk& walk, const CellRecord& record, const RelativeLinks& links, Facing facing,
                   float depth) {
    const float f = facing;
    // The frame and the player's own cell, once per view.
    if (depth == 1) {
        walk.add(1, Corridor);
    }
    // The corridor carried on to the far end of the next cell.
    if (links.ahead != 0) {
        walk.add(depth + 1, Corridor);
    }
    if (links.left != 0) {
        walk.add(depth, LeftOpening);
    }
    if (links.right != 0) {
        walk.add(depth, RightOpening);
    }
    addDoorway(walk, record.doorSide, f, depth);
    addDoorway(walk, record.exitSide, f, depth);
}

CorridorView walkView(MazeFile& maze, CellId currentCell, Facing facing, bool draw) {
    CorridorView view;
    Walk walk{view.pieces, draw};
    float depth = 1;
    CellId walkCell = currentCell;
    RelativeLinks links;
    do {
        view.deepestCell = lookupCell(maze, walkCell);
        links = relativeLinks(view.deepestCell, facing);
        addCellPieces(walk, view.deepestCell, links, facing, depth);
        walkCell = links.ahead;
        depth += 1;
    } while (links.ahead != 0 && depth < 5);
    view.viewDepth = depth - 1;
    return view;
}

}  // namespace

CorridorView walkCorridor(MazeFile& maze, CellId currentCell, Facing facing) {
    return walkView(maze, currentCell, facing, false);
}

CorridorView drawCorridorView(MazeFile& maze, CellId currentCell, Facing facing) {
    return walkView(maze, currentCell, facing, true);
}

}  // namespace quarlow
