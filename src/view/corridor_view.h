#pragma once

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// What the corridor walk hands to the turn loop.
struct CorridorView {
    float viewDepth = 1;     // cells visited, 1..4; 1 exactly when the cell ahead is a wall
    CellRecord deepestCell;  // the record of the deepest visited cell
};

// Draws the view from `currentCell` looking `facing` onto a cleared screen: up to four cells
// along the `ahead` links, one lookup per visited cell.
CorridorView drawCorridorView(MazeFile& maze, CellId currentCell, Facing facing);

}  // namespace quarlow
