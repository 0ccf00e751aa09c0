/*
 * Tests whichever item comes next, so call it before other reads.
 */
#include "maze/maze_header.h"

namespace quarlow {

bool readMazeHeader(MazeFile& maze) {
    return itemIs(readMazeItem(maze), "[MAZE]");
}

}  // namespace quarlow
