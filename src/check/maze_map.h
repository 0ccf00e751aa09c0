#pragma once

#include <string>

#include "check/maze_check.h"

namespace quarlow {

// How a maze lays out on a grid.
struct MapLayout {
    int cellsPlaced = 0;
    // Links that do not lead to the grid neighbour on their side: not mutual opposites, or a
    // maze that is not flat.
    int linksOffGrid = 0;
    // Placed groups of cells that no link joins to cell 001's group.
    int separateGroups = 0;
    int unreachable = 0;
};

// An SVG picture of the checked maze: cells placed on a grid by following the links from cell
// 001 (north up), passages as openings, walls as lines, one-way passages as arrows, doors as
// marked walls labelled with their target, the exit and the start (facing north) marked, cells
// that play cannot reach shaded, and the links that do not fit the grid listed beside it. With
// `drawPath`, the way out is drawn on it. `layout` is told how the maze laid out.
std::string mazeMapSvg(const MazeCheck& check, const std::string& title, bool drawPath,
                       MapLayout& layout);

}  // namespace quarlow
