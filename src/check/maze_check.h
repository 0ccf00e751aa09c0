#pragma once

#include <string>
#include <vector>

#include "check/exploration.h"
#include "check/maze_report.h"

namespace quarlow {

struct MazeCheck {
    // False when the game refuses the file before play (its first item is not "[MAZE]", or it
    // has none); the reports then hold only that error and the exploration is empty.
    bool headerAccepted = false;
    // Sorted by line, then column.
    std::vector<MazeReport> reports;
    MazeExploration exploration;
};

// Reads the maze file at `path` with the game's own maze reader and says what the game will do
// with it. Fails with the open failures of openMazeFile when the file cannot be read.
MazeCheck checkMaze(const std::string& path);

}  // namespace quarlow
