/*
 * Lays the cells out on a whole-number grid by walking their links breadth first. Each group grows
 * in a Map of its own from (0, 0) and is then shifted to the right of the groups already placed. A
 * cell keeps the first spot it gets and a spot holds one cell, so mazes that do not fit a plane
 * still get a layout; onGrid tells which links agree with it.
 */
#include "check/map_grid.h"

#include <algorithm>
#include <array>
#include <deque>

#include "maze/moves.h"

namespace quarlow {

namespace {

// Indexed by side, from 1 north to 4 east; entry 0 is no step.
constexpr std::array<Spot, 5> steps = {{{0, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}};

}  // namespace

Spot stepFrom(Spot spot, int side, int sign) {
    return {spot.first + sign * steps[static_cast<std::size_t>(side)].first,
            spot.second + sign * steps[static_cast<std::size_t>(side)].second};
}

int targetOf(float link) {
    // The range is tested before the cast, since converting a float that does not fit an int is
    // undefined. 12.5 becomes 12, differs from the link and gives 0.
    return link >= 1 && link <= 999 && link == static_cast<float>(static_cast<int>(link))
               ? static_cast<int>(link)
               : 0;
}

const CellRecord* Map::fieldsOf(int cell) const {
    auto found = cells.find(cell);
    return found != cells.end() && found->second->fields ? &*found->second->fields : nullptr;
}

void Map::placeGroup(int seed, Spot origin) {
    // Links turned round, so that the walk also reaches cells that lead here without a link back.
    std::map<int, std::vector<std::pair<int, int>>> linkedFrom;  // target -> (cell, side)
    for (const auto& [cell, checked] : cells) {
        if (const CellRecord* fields = fieldsOf(cell)) {
            for (int side = 1; side <= 4; ++side) {
                if (int target = targetOf(linkOnSide(*fields, side))) {
                    linkedFrom[target].emplace_back(cell, side);
                }
            }
        }
    }
    std::deque<int> waiting{seed};
    place(seed, origin);
    while (!waiting.empty()) {
        int cell = waiting.front();
        waiting.pop_front();
        Spot spot = spots[cell];
        std::vector<std::pair<int, Spot>> next;
        if (const CellRecord* fields = fieldsOf(cell)) {
            for (int side = 1; side <= 4; ++side) {
                if (int target = targetOf(linkOnSide(*fields, side))) {
                    next.emplace_back(target, stepFrom(spot, side));
                }
            }
        }
        for (auto [from, side] : linkedFrom[cell]) {
            // A cell whose east link leads here belongs one step to the west, hence the sign -1.
            next.emplace_back(from, stepFrom(spot, side, -1));
        }
        for (auto [target, at] : next) {
            // A cell whose spot is taken is not queued; another neighbour may still place it, or
            // it becomes a seed of its own in placeOnGrid.
            if (cells.count(target) && !spots.count(target) && !placed.count(at)) {
                place(target, at);
                waiting.push_back(target);
            }
        }
    }
}

void Map::place(int cell, Spot spot) {
    // The two maps mirror each other and must change together.
    spots[cell] = spot;
    placed[spot] = cell;
}

bool Map::onGrid(int cell, int side, int target) const {
    auto from = spots.find(cell);
    auto to = spots.find(target);
    return from != spots.end() && to != spots.end() && to->second == stepFrom(from->second, side);
}

Map placeOnGrid(const std::vector<CheckedCell>& cells) {
    Map map;
    for (const CheckedCell& cell : cells) {
        // The map keeps pointers into `cells`, so that vector must outlive it unchanged. Of
        // duplicate cell numbers the first stays.
        map.cells.emplace(cell.cell, &cell);
    }
    int rightEdge = 0;
    for (int seed : [&] {
             std::vector<int> seeds{1};
             for (const CheckedCell& cell : cells) {
                 seeds.push_back(cell.cell);
             }
             return seeds;
         }()) {
        if (!map.cells.count(seed) || map.spots.count(seed)) {
            continue;
        }
        Map group;
        group.cells = map.cells;
        for (const auto& [cell, spot] : map.spots) {
            // Entered in spots but not in placed, so these cells are not placed twice and block no
            // spot.
            group.spots[cell] = {0, 1 << 20};  // already placed elsewhere: out of reach
        }
        group.placeGroup(seed, {0, 0});
        int minX = 0;
        for (const auto& [cell, spot] : group.spots) {
            if (!map.spots.count(cell)) {
                minX = std::min(minX, spot.first);
            }
        }
        // With rightEdge 4 and minX -1 the shift is 7: the leftmost cell lands at 6 and column 5
        // stays empty. The first group starts at column 0.
        int shift = map.spots.empty() ? -minX : rightEdge + 2 - minX;
        for (const auto& [cell, spot] : group.spots) {
            if (!map.spots.count(cell)) {
                map.place(cell, {spot.first + shift, spot.second});
                rightEdge = std::max(rightEdge, spot.first + shift);
            }
        }
        ++map.groups;
    }
    return map;
}

}  // namespace quarlow
