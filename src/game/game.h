#pragma once

namespace quarlow {

// The program start: the screen, the title, the maze prompt, then playMaze. Never returns;
// every way out ends the program through endProgram.
[[noreturn]] void runGame();

}  // namespace quarlow
