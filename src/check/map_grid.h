#pragma once

#include <map>
#include <utility>
#include <vector>

#include "check/maze_check.h"
#include "maze/cell_record.h"

namespace quarlow {

// A place on the map's grid: x east, y north.
using Spot = std::pair<int, int>;

// The spot one step from `spot` towards `side` (away from it with sign -1).
Spot stepFrom(Spot spot, int side, int sign = 1);
// A link's target as a cell number, or 0 when it names no whole cell from 1 to 999.
int targetOf(float link);

// The cells of a maze as placed on one grid.
struct Map {
    int groups = 0;  // groups of cells that links join
    std::map<int, const CheckedCell*> cells;
    std::map<int, Spot> spots;
    std::map<Spot, int> placed;

    // The fields of a cell's record, or none.
    const CellRecord* fieldsOf(int cell) const;
    // Places the cells joined to `seed` by links either way, from `origin` on.
    void placeGroup(int seed, Spot origin);
    void place(int cell, Spot spot);
    // Whether the link of `cell` on `side` leads to the grid neighbour there.
    bool onGrid(int cell, int side, int target) const;
};

// Places the cells by following their links either way: cell 001's group first at the
// origin, every other group that no link joins to it to the right of the ones before.
Map placeOnGrid(const std::vector<CheckedCell>& cells);

}  // namespace quarlow
