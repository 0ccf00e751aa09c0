#pragma once

#include <string>

#include "maze/cell_record.h"

namespace quarlow {

// The program start: the screen, the title, the maze prompt, then playMaze. Never returns;
// every way out ends the program through endProgram.
[[noreturn]] void runGame();

// How the game ended, where the game itself ended it: None while it runs, and for the endings
// the console makes (a break at the prompt, a closed window, an uncaught failure).
enum class Ending { None, Won, Quit, NotAMaze, MazeNotFound };

// The game's state. `mazeName` is the reply to the prompt; `currentCell` and `facing` are 1
// once the maze has been accepted and change only by the player's moves; before that, all
// three are empty or 0. `keysRead` counts the keys the turn loop has read (a wait ended by a
// modifier alone reads none).
struct GameState {
    std::string mazeName;
    CellId currentCell = 0;
    Facing facing = 0;
    int keysRead = 0;
    Ending ending = Ending::None;
};

// The word for how the run that ended with `status` came out: exit, quit, not-a-maze and
// maze-not-found for the game's own endings, and for the console's: closed where the window
// was closed (or the game asked to stop), break for the break at the prompt (the console's
// one ending with status 0), failure for a failure that no trap caught.
const char* endingWord(int status, bool closed);

// The path of the maze file for a name typed at the prompt: MAZES/<name>.qrl below the working
// folder, its codes above 127 as the system writes file names.
std::string mazePathOf(const std::string& mazeName);

// Called once the maze's file has been opened, with the path it was opened by, before its
// header is read: a recording takes the digest of the maze as it was then.
void watchMazeOpening(void (*watcher)(const std::string& path));

// The state of the game that runs now (or ran last), for reading only.
const GameState& gameState();

}  // namespace quarlow
