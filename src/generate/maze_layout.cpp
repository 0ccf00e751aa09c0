#include "generate/maze_layout.h"

#include <cstdio>
#include <deque>
#include <utility>

#include "maze/moves.h"

namespace quarlow {

namespace {

constexpr int north = 1;
constexpr int west = 2;
constexpr int south = 3;
constexpr int east = 4;

// A small generator of our own (splitmix64), so that a seed gives the same maze with every
// compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from 0 to bound - 1.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            std::swap(items[i], items[below(i + 1)]);
        }
    }

private:
    std::uint64_t state_;
};

struct Grid {
    int width;
    int height;

    int cellAt(int x, int y) const { return y * width + x + 1; }

    // The cell next to `cell` on `side`, or 0 beyond the edge of the grid.
    int neighbour(int cell, int side) const {
        int x = (cell - 1) % width;
        int y = (cell - 1) / width;
        switch (side) {
            case north:
                return y + 1 < height ? cellAt(x, y + 1) : 0;
            case south:
                return y > 0 ? cellAt(x, y - 1) : 0;
            case west:
                return x > 0 ? cellAt(x - 1, y) : 0;
            default:
                return x + 1 < width ? cellAt(x + 1, y) : 0;
        }
    }
};

// A spanning tree of two-way passages, carved depth first from cell 1: long winding
// corridors with dead ends at their tips.
void carvePassages(std::vector<LayoutCell>& cells, const Grid& grid, Random& random) {
    std::vector<bool> visited(cells.size(), false);
    std::vector<int> trail{1};
    visited[1] = true;
    while (!trail.empty()) {
        int cell = trail.back();
        std::vector<int> open;
        for (int side = north; side <= east; ++side) {
            int next = grid.neighbour(cell, side);
            if (next != 0 && !visited[next]) {
                open.push_back(side);
            }
        }
        if (open.empty()) {
            trail.pop_back();
            continue;
        }
        int side = open[random.below(static_cast<int>(open.size()))];
        // The player starts in cell 1 facing north: let the first corridor run that way.
        if (cell == 1 && open.front() == north) {
            side = north;
        }
        int next = grid.neighbour(cell, side);
        cells[cell].link[side] = next;
        cells[next].link[oppositeSide(side)] = cell;
        visited[next] = true;
        trail.push_back(next);
    }
}

// The number of steps from `from` to every cell along the passages carved so far.
std::vector<int> distancesFrom(const std::vector<LayoutCell>& cells, int from) {
    std::vector<int> distance(cells.size(), -1);
    std::deque<int> frontier{from};
    distance[from] = 0;
    while (!frontier.empty()) {
        int cell = frontier.front();
        frontier.pop_front();
        for (int side = north; side <= east; ++side) {
            int next = cells[cell].link[side];
            if (next != 0 && distance[next] < 0) {
                distance[next] = distance[cell] + 1;
                frontier.push_back(next);
            }
        }
    }
    return distance;
}

// The exit goes into an outer wall of the edge cell farthest from the start. Gives that cell.
int placeExit(std::vector<LayoutCell>& cells, const Grid& grid, Random& random) {
    std::vector<int> distance = distancesFrom(cells, 1);
    int exitCell = 0;
    for (int cell = 1; cell < static_cast<int>(cells.size()); ++cell) {
        bool onEdge = false;
        for (int side = north; side <= east; ++side) {
            onEdge = onEdge || grid.neighbour(cell, side) == 0;
        }
        if (onEdge && (exitCell == 0 || distance[cell] > distance[exitCell])) {
            exitCell = cell;
        }
    }
    std::vector<int> outerWalls;
    for (int side = north; side <= east; ++side) {
        if (grid.neighbour(exitCell, side) == 0) {
            outerWalls.push_back(side);
        }
    }
    cells[exitCell].exitSide = outerWalls[random.below(static_cast<int>(outerWalls.size()))];
    return exitCell;
}

// Opens walls between neighbours in one direction only: the way back is a wall. Each one
// leads farther from the exit, so that it is a trap to climb out of and never a short cut.
// Gives how many it opened.
int addOneWayPassages(std::vector<LayoutCell>& cells, const Grid& grid, Random& random,
                      const std::vector<int>& toExit, int count) {
    int asked = count;
    std::vector<std::pair<int, int>> walls;  // (cell, side) of every wall between two cells
    for (int cell = 1; cell < static_cast<int>(cells.size()); ++cell) {
        for (int side = north; side <= east; ++side) {
            if (grid.neighbour(cell, side) != 0 && cells[cell].link[side] == 0) {
                walls.emplace_back(cell, side);
            }
        }
    }
    random.shuffle(walls);
    for (auto [cell, side] : walls) {
        if (count == 0) {
            break;
        }
        int next = grid.neighbour(cell, side);
        // Each wall is listed from both sides; open it only while it is closed both ways.
        if (toExit[next] > toExit[cell] && cells[cell].link[side] == 0 &&
            cells[next].link[oppositeSide(side)] == 0) {
            cells[cell].link[side] = next;
            --count;
        }
    }
    return asked - count;
}

bool canHoldDoor(const LayoutCell& cell, int side) {
    return cell.doorSide == 0 && cell.link[side] == 0 && cell.exitSide != side;
}

// Doors in closed walls lead to cells no nearer the exit; about half of them get a door
// back in the wall that the player faces after turning round on arrival.
// Gives how many it placed (the doors back aside).
int addDoors(std::vector<LayoutCell>& cells, Random& random, const std::vector<int>& toExit,
             int count) {
    int asked = count;
    int cellCount = static_cast<int>(cells.size()) - 1;
    std::vector<int> order;
    for (int cell = 1; cell <= cellCount; ++cell) {
        order.push_back(cell);
    }
    random.shuffle(order);
    for (int cell : order) {
        if (count == 0) {
            break;
        }
        std::vector<int> closed;
        for (int side = north; side <= east; ++side) {
            if (canHoldDoor(cells[cell], side)) {
                closed.push_back(side);
            }
        }
        if (closed.empty()) {
            continue;
        }
        std::vector<int> targets;
        for (int target = 1; target <= cellCount; ++target) {
            if (target != cell && toExit[target] >= toExit[cell]) {
                targets.push_back(target);
            }
        }
        if (targets.empty()) {
            continue;
        }
        int side = closed[random.below(static_cast<int>(closed.size()))];
        int target = targets[random.below(static_cast<int>(targets.size()))];
        cells[cell].doorSide = side;
        cells[cell].doorTarget = target;
        --count;
        if (random.below(2) == 0 && canHoldDoor(cells[target], oppositeSide(side))) {
            cells[target].doorSide = oppositeSide(side);
            cells[target].doorTarget = cell;
        }
    }
    return asked - count;
}

}  // namespace

Layout generateLayout(const LayoutOptions& options) {
    Grid grid{options.width, options.height};
    Layout layout;
    std::vector<LayoutCell>& cells = layout.cells;
    cells.resize(static_cast<std::size_t>(options.width * options.height) + 1);
    Random random(options.seed);
    carvePassages(cells, grid, random);
    std::vector<int> toExit = distancesFrom(cells, placeExit(cells, grid, random));
    layout.oneWayPassages = addOneWayPassages(cells, grid, random, toExit, options.oneWayPassages);
    layout.doors = addDoors(cells, random, toExit, options.doors);
    return layout;
}

std::string mazeText(const std::vector<LayoutCell>& cells, const std::string& comment) {
    std::string text = "[MAZE]\r\n" + comment + "\r\n";
    for (int cell = 1; cell < static_cast<int>(cells.size()); ++cell) {
        const LayoutCell& c = cells[cell];
        char line[40];
        std::snprintf(line, sizeof line, "%03d: %03d %03d %03d %03d %d%03d %d\r\n", cell,
                      c.link[north], c.link[south], c.link[west], c.link[east], c.doorSide,
                      c.doorTarget, c.exitSide);
        text += line;
    }
    return text;
}

}  // namespace quarlow
