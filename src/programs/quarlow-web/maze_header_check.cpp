// What the page asks the game before it puts in a maze that a player brings: whether the game
// takes the file as a maze, by the same test of its first item that the game makes.

#include <emscripten.h>

#include "failure/failure.h"
#include "maze/maze_file.h"
#include "maze/maze_header.h"

// 1: the file's first item is [MAZE]; 0: it is another item; -1: the file holds no item (or
// cannot be read).
extern "C" EMSCRIPTEN_KEEPALIVE int quarlowMazeHeader(const char* path) {
    try {
        quarlow::MazeFile maze = quarlow::openMazeFile(path);
        return quarlow::readMazeHeader(maze) ? 1 : 0;
    } catch (const quarlow::Failure&) {
        return -1;
    }
}
