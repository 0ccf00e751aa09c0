#pragma once

#include <string_view>

#include "maze/maze_file.h"

namespace quarlow {

// Reads items as readMazeItem does until one of at least four characters begins with `prefix`
// (four characters: a cell's key and ":"), or until the data ends, and returns
// `maze.lastItem`: that item, or else the last item read. The same as mazeFileAtEnd and
// readMazeItem called in turn, with the same results and failures, only faster: where the
// buffer holds a run of plain items (no quote, NUL, Ctrl-Z or line feed that joins lines), one
// search over the run finds the places where the prefix could begin an item, and the items
// before them are passed unread.
const MazeItem& readMazeItemsUntil(MazeFile& maze, std::string_view prefix);

}  // namespace quarlow
