#pragma once

#include <vector>

#include "maze/cell_record.h"
#include "maze/maze_file.h"
#include "view/view_piece.h"

namespace quarlow {

// What the corridor walk hands to the turn loop.
struct CorridorView {
    float viewDepth = 1;     // cells visited, 1..4; 1 exactly when the cell ahead is a wall
    CellRecord deepestCell;  // the record of the deepest visited cell
    // Every piece the view is made of, in drawing order, a piece drawn twice listed twice:
    // the picture draws exactly these and the words say exactly these (describeView).
    std::vector<ViewPiece> pieces;
};

// The view from `currentCell` looking `facing`, without drawing it: up to four cells along
// the `ahead` links, one lookup per visited cell.
CorridorView walkCorridor(MazeFile& maze, CellId currentCell, Facing facing);

// The same walk, drawn piece by piece in the order of `pieces`, each piece as soon as the walk
// finds it, over what the screen shows: the caller clears it first.
CorridorView drawCorridorView(MazeFile& maze, CellId currentCell, Facing facing);

}  // namespace quarlow
