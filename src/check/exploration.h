#pragma once

#include <array>
#include <string>
#include <vector>

#include "check/lookup_answers.h"
#include "maze/cell_record.h"

namespace quarlow {

// The key that leads from one play state to another: A, D, W and S in this order.
inline constexpr std::array<char, 4> playKeys = {'A', 'D', 'W', 'S'};
// In ExploredState::next: the key walks out through the exit.
inline constexpr int exitReached = -1;

// One (cell, facing) state that the game can reach from cell 1 facing north.
struct ExploredState {
    CellId cell = 1;
    Facing facing = 1;
    // A shortest key sequence from the start to this state.
    std::string keys;
    // Looking up the cells of this state's view fails, so the game ends with "Maze not found.
    // Quitting..." as soon as the player gets here; such a state has no successors.
    bool gameStops = false;
    // For each key of playKeys, the index of the state it leads to (the state itself when the
    // key changes nothing), or exitReached.
    std::array<int, 4> next = {0, 0, 0, 0};
};

// Every state that play can reach, in order of their distance from the start (states[0] is
// cell 1 facing north), and a shortest key sequence that ends at the exit when there is one.
struct MazeExploration {
    std::vector<ExploredState> states;
    bool exitFound = false;
    std::string exitPath;
};

// Searches the states that the game's movement rules reach from cell 1 facing north, every cell
// looked up as the game would look it up in the file that `answers` were gathered from.
MazeExploration exploreMaze(const LookupAnswers& answers);
// The same for the file as it is now. Fails with "Path/File access error" when reading fails.
MazeExploration exploreMaze(MazeFile& maze);

}  // namespace quarlow
