/*
 * Builds one SVG document, as a string, from a finished maze check. The cells get their spots from
 * placeOnGrid; one pass over the spots then writes squares, walls, doors, exits, arrows and the
 * start into a string for each layer and adds to the counts in `layout` on the way. The way out,
 * the list of misfit links and the picture's size follow that pass. The layers are joined last,
 * and since SVG paints in document order, their order there decides what covers what.
 */
#include "check/maze_map.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "check/map_grid.h"
#include "maze/moves.h"

namespace quarlow {

namespace {

constexpr int cellSize = 40;
constexpr int margin = 30;
// Indexed by side number, 1 to 4; the empty name fills place 0, which is no side.
constexpr std::array<const char*, 5> sideNames = {"", "north", "west", "south", "east"};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) {
            out += c;
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace

std::string mazeMapSvg(const MazeCheck& check, const std::string& title, bool drawPath,
                       MapLayout& layout) {
    Map map = placeOnGrid(check.cells);
    layout = {};
    // The first group is not counted as separate; the max keeps a map without groups at 0 instead
    // of -1.
    layout.separateGroups = std::max(0, map.groups - 1);
    std::set<int> reached;
    for (const ExploredState& state : check.exploration.states) {
        reached.insert(targetOf(state.cell));
    }

    // The bounds start at 0, so spot (0, 0) lies inside the picture even when no cell is placed;
    // an empty map still gets the room of one cell.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& [cell, spot] : map.spots) {
        minX = std::min(minX, spot.first);
        maxX = std::max(maxX, spot.first);
        minY = std::min(minY, spot.second);
        maxY = std::max(maxY, spot.second);
    }
    auto left = [&](const Spot& spot) { return margin + (spot.first - minX) * cellSize; };
    // Grid rows grow northward but SVG's y grows downward, so rows are measured from the
    // northernmost one: with maxY 2, a cell in row 2 has its top at 30 and one in row 0 at 110.
    auto top = [&](const Spot& spot) { return margin + (maxY - spot.second) * cellSize; };
    auto num = [](int value) { return std::to_string(value); };

    // Walls are kept apart from the squares because neighbouring squares share an edge: written in
    // turn, a later square would cover half the thickness of a wall drawn before it.
    std::string cells, walls, doors, exits, oneWay, offGrid, start, path;
    std::vector<std::string> offGridLines;
    for (const auto& [cell, spot] : map.spots) {
        // Relies on placeOnGrid giving spots only to cells that have an entry in map.cells.
        const CheckedCell& checked = *map.cells[cell];
        int x = left(spot), y = top(spot);
        bool isReached = reached.count(cell) > 0;
        layout.unreachable += isReached ? 0 : 1;
        cells += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(cellSize) +
                 "\" height=\"" + num(cellSize) + "\" fill=\"" +
                 (isReached ? "#ffffff" : "#c8c8c8") + "\" data-cell=\"" + checked.key + "\"" +
                 (isReached ? "" : " data-unreachable=\"yes\"") + "/>\n";
        cells += "<text x=\"" + num(x + 3) + "\" y=\"" + num(y + 11) +
                 "\" font-size=\"9\" fill=\"#606060\">" + checked.key + "</text>\n";
        // Without readable fields there are no sides to draw; the cell keeps just its square and
        // its key.
        if (!checked.fields) {
            continue;
        }
        const CellRecord& fields = *checked.fields;
        std::vector<std::string> unfit;
        for (int side = 1; side <= 4; ++side) {
            // The side's line: from one corner to the next, clockwise from the north-west.
            int x1 = side == 4 ? x + cellSize : x, y1 = side == 3 ? y + cellSize : y;
            // For a cell at (30, 30), side 2 runs from (30, 30) to (30, 70) and side 4 from (70,
            // 30) to (70, 70).
            int x2 = side == 2 ? x : x + cellSize, y2 = side == 1 ? y : y + cellSize;
            std::string line = "x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
                               "\" y2=\"" + num(y2) + "\"";
            float link = linkOnSide(fields, side);
            int target = targetOf(link);
            // The link itself is tested, not its target: a link that is not 0 but whose target
            // comes out as 0 counts as a misfit below, not as a plain wall.
            if (link != 0) {
                if (target != 0 && map.onGrid(cell, side, target)) {
                    // A link that fits draws no line, and that gap is the passage. When the
                    // neighbour's opposite side does not lead back here, or its fields cannot be
                    // read, an arrow from middle to middle is added; a wall that the neighbour
                    // draws on the shared edge stays visible under it.
                    const CellRecord* back = map.fieldsOf(target);
                    if (back == nullptr ||
                        targetOf(linkOnSide(*back, oppositeSide(side))) != cell) {
                        Spot to = map.spots[target];
                        oneWay += "<line x1=\"" + num(x + cellSize / 2) + "\" y1=\"" +
                                  num(y + cellSize / 2) + "\" x2=\"" +
                                  num(left(to) + cellSize / 2) + "\" y2=\"" +
                                  num(top(to) + cellSize / 2) +
                                  "\" stroke=\"#c03030\" stroke-width=\"2\" "
                                  "marker-end=\"url(#arrow)\" data-one-way=\"" +
                                  checked.key + "\"/>\n";
                    }
                    // Doors and exits are thus marked only on sides whose link is 0.
                    continue;
                }
                unfit.push_back(std::string(sideNames[static_cast<std::size_t>(side)]) + " to " +
                                (target != 0 && map.cells.count(target)
                                     ? map.cells[target]->key
                                     : "a cell without a record"));
                // Counted once for each cell and side that such a link leaves from.
                ++layout.linksOffGrid;
                walls += "<line " + line +
                         " stroke=\"#e08000\" stroke-width=\"3\" stroke-dasharray=\"3,3\"/>\n";
                continue;
            }
            walls += "<line " + line + " stroke=\"#000000\" stroke-width=\"2\"/>\n";
            // The side comes as a float, so a value such as 1.5 matches no side. A door wins over
            // an exit on the same side.
            if (fields.doorSide == static_cast<float>(side)) {
                int doorTarget = targetOf(fields.doorTarget);
                // The label is set inside the cell, clear of the marked side. For a cell at (30,
                // 30), a north door's label stands at (40, 52), below the key, and an east door's
                // at (60, 54). A target without a record is shown by its number, a target of 0 as
                // "?".
                doors += "<line " + line + " stroke=\"#2060d0\" stroke-width=\"5\" data-door=\"" +
                         checked.key + "\"/>\n<text x=\"" + num((x1 + x2) / 2 - 10) + "\" y=\"" +
                         num(side == 1   ? y + 22
                             : side == 3 ? y + cellSize - 4
                                         : (y1 + y2) / 2 + 4) +
                         "\" font-size=\"9\" fill=\"#2060d0\">&#8594;" +
                         (doorTarget ? map.cells.count(doorTarget) ? map.cells[doorTarget]->key
                                                                   : std::to_string(doorTarget)
                                     : std::string("?")) +
                         "</text>\n";
            } else if (fields.exitSide == static_cast<float>(side)) {
                exits += "<line " + line + " stroke=\"#20a020\" stroke-width=\"6\" data-exit=\"" +
                         checked.key + "\"/>\n<text x=\"" + num(x + 6) + "\" y=\"" +
                         num(y + cellSize - 6) +
                         "\" font-size=\"10\" font-weight=\"bold\" fill=\"#20a020\">EXIT</text>\n";
            }
        }
        if (!unfit.empty()) {
            std::string listed = "cell " + checked.key + ":";
            for (std::size_t i = 0; i < unfit.size(); ++i) {
                listed += (i ? ", " : " ") + unfit[i];
            }
            offGridLines.push_back(listed);
        }
        if (cell == 1) {
            int cx = x + cellSize / 2, cy = y + cellSize / 2;
            // A triangle with its tip up, which is north: for a middle of (50, 50) its corners are
            // (50, 40), (43, 58) and (57, 58).
            start = "<polygon points=\"" + num(cx) + "," + num(cy - 10) + " " + num(cx - 7) + "," +
                    num(cy + 8) + " " + num(cx + 7) + "," + num(cy + 8) +
                    "\" fill=\"#d02020\" data-start=\"north\"/>\n";
        }
    }
    layout.cellsPlaced = static_cast<int>(map.spots.size());

    // Replays the keys of the way out from state 0, which must be the start in cell 1, as the
    // line's first point is taken from there.
    if (drawPath && check.exploration.exitFound) {
        std::string points;
        std::size_t at = 0;
        auto centre = [&](int cell) {
            // Indexing would add a missing cell to the spots, so the loop below asks for a cell's
            // spot only after finding it there. The 6 added to y keeps level stretches of the way
            // off the one-way arrows, which run through the middles.
            Spot spot = map.spots[cell];
            return num(left(spot) + cellSize / 2) + "," + num(top(spot) + cellSize / 2 + 6);
        };
        points = centre(1);
        for (char key : check.exploration.exitPath) {
            // A key's place in playKeys is also its place in a state's `next`, so the two must
            // keep the same order, and the path may hold no other key.
            auto index = std::find(playKeys.begin(), playKeys.end(), key) - playKeys.begin();
            int next = check.exploration.states[at].next[static_cast<std::size_t>(index)];
            // A negative successor is no state to go on from, so the line ends at the last cell
            // reached.
            if (next < 0) {
                break;
            }
            at = static_cast<std::size_t>(next);
            int cell = targetOf(check.exploration.states[at].cell);
            // A cell without a spot is left out, and the line runs straight on to the next placed
            // one. A step that stays in the same cell repeats its point, which changes nothing in
            // the picture.
            if (map.spots.count(cell)) {
                // Appended apart: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + a temporary.
                points += ' ';
                points += centre(cell);
            }
        }
        path = "<polyline points=\"" + points +
               "\" fill=\"none\" stroke=\"#9030c0\" stroke-width=\"3\" stroke-opacity=\"0.7\" "
               "data-path=\"" +
               escaped(check.exploration.exitPath) + "\"/>\n";
    }

    // Both bounds are cells themselves, hence the 1: columns 0 to 2 give 60 + 3 * 40 = 180.
    int width = 2 * margin + (maxX - minX + 1) * cellSize;
    int gridBottom = margin + (maxY - minY + 1) * cellSize;
    if (!offGridLines.empty()) {
        width = std::max(width, 420);
        offGrid = "<text x=\"" + num(margin) + "\" y=\"" + num(gridBottom + 24) +
                  "\" font-size=\"12\" fill=\"#e08000\">Links that do not fit the grid:</text>\n";
        for (std::size_t i = 0; i < offGridLines.size(); ++i) {
            offGrid += "<text x=\"" + num(margin) + "\" y=\"" +
                       num(gridBottom + 40 + 14 * static_cast<int>(i)) +
                       "\" font-size=\"11\" data-off-grid=\"yes\">" + escaped(offGridLines[i]) +
                       "</text>\n";
        }
    }
    // The list's height follows its rows: with two of them the last baseline is at gridBottom + 54
    // and the picture ends at gridBottom + 88.
    int height = gridBottom + margin +
                 (offGridLines.empty() ? 0 : 30 + 14 * static_cast<int>(offGridLines.size()));
    std::string summary = num(layout.cellsPlaced) + " cells placed, " + num(layout.linksOffGrid) +
                          " links off the grid, " + num(layout.separateGroups) +
                          " separate groups, " + num(layout.unreachable) + " unreachable";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " +
           num(height) + "\" font-family=\"sans-serif\">\n<title>" + escaped(title) +
           "</title>\n<desc>" + summary +
           "</desc>\n<defs><marker id=\"arrow\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" "
           "markerHeight=\"10\" refX=\"9\" refY=\"5\" orient=\"auto\"><path d=\"M0,0 "
           "L10,5 L0,10 z\" fill=\"#c03030\"/></marker>"
           "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#f4f0e8\"/>\n<g id=\"cells\">\n" +
           cells + "</g>\n<g id=\"walls\">\n" + walls + "</g>\n<g id=\"doors\">\n" + doors +
           "</g>\n<g id=\"exits\">\n" + exits + "</g>\n<g id=\"one-way\">\n" + oneWay +
           "</g>\n<g id=\"start\">\n" + start + "</g>\n<g id=\"path\">\n" + path +
           "</g>\n<g id=\"off-grid\">\n" + offGrid + "</g>\n</svg>\n";
}

}  // namespace quarlow
