#pragma once

#include <string>

#include "maze/cell_record.h"

namespace quarlow {

// The program start: the screen, the title, the maze prompt, then playMaze. Never returns;
// every way out ends the program through endProgram.
[[noreturn]] void runGame();

// The game's state. `mazeName` is the reply to the prompt; `currentCell` and `facing` are 1
// once the maze has been accepted and change only by the player's moves; before that, all
// three are empty or 0. `exitFound` turns true as the player steps out at the exit, so that
// a front end can tell that ending from a quit (both end with status 0).
struct GameState {
    std::string mazeName;
    CellId currentCell = 0;
    Facing facing = 0;
    bool exitFound = false;
};

// The state of the game that runs now (or ran last), for reading only.
const GameState& gameState();

}  // namespace quarlow
