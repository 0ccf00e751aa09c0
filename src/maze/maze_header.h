#pragma once

#include "maze/maze_file.h"

namespace quarlow {

// Reads the maze file's first item and tells whether it is "[MAZE]", the one mark of a maze.
// Fails as readMazeItem fails (a file with no item at all: "Input past end").
bool readMazeHeader(MazeFile& maze);

}  // namespace quarlow
