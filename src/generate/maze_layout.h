#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarlow {

// What the generator is asked for: a grid of width x height cells (at most 999 in all),
// the seed of its random choices, and how many doors and one-way passages to add.
struct LayoutOptions {
    int width = 10;
    int height = 10;
    std::uint64_t seed = 1;
    int doors = 0;
    int oneWayPassages = 0;
};

// One generated cell. `link` is indexed by facing (1 north, 2 west, 3 south, 4 east; index 0
// is unused); 0 is a wall.
struct LayoutCell {
    std::array<int, 5> link{};
    int doorSide = 0;
    int doorTarget = 0;
    int exitSide = 0;
};

constexpr int maxLayoutCells = 999;

// Cells numbered 1 to width * height row by row from the south-west corner (index 0 unused).
// The same options always give the same layout. Every cell is reachable from every other
// along two-way passages; one-way passages and doors only add ways, so the one exit can be
// reached from wherever the player stands.
// Asked for more doors or one-way passages than fit, it places as many as fit: the same
// layout that asking for exactly that many gives.
struct Layout {
    std::vector<LayoutCell> cells;
    int doors = 0;
    int oneWayPassages = 0;
};
Layout generateLayout(const LayoutOptions& options);

// The maze file text of a layout: the header, `comment` as a line of free text (no commas,
// no leading double quote), then one record per cell, every line ending in CR LF.
std::string mazeText(const std::vector<LayoutCell>& cells, const std::string& comment);

}  // namespace quarlow
