#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// What a maze author is told about one place in a maze file.
enum class ReportKind { error, warning, note };

struct MazeReport {
    // Where the report points: lines as an editor shows them (a carriage return, a line feed
    // or both end a line), columns counted in bytes from 1.
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    ReportKind kind = ReportKind::error;
    std::string message;
};

// The key that leads from one play state to another: A, D, W and S in this order.
inline constexpr std::array<char, 4> kPlayKeys = {'A', 'D', 'W', 'S'};
// In ExploredState::next: the key walks out through the exit.
inline constexpr int kExitFound = -1;

// One (cell, facing) state that the game can reach from cell 1 facing north.
struct ExploredState {
    CellId cell = 1;
    Facing facing = 1;
    // A shortest key sequence from the start to this state.
    std::string keys;
    // Looking up the cells of this state's view fails, so the game ends with "Maze not found.
    // Quitting..." as soon as the player gets here; such a state has no successors.
    bool gameStops = false;
    // For each key of kPlayKeys, the index of the state it leads to (the state itself when the
    // key changes nothing), or kExitFound.
    std::array<int, 4> next = {0, 0, 0, 0};
};

// Every state that play can reach, in order of their distance from the start (states[0] is
// cell 1 facing north), and a shortest key sequence that ends at the exit when there is one.
struct MazeExploration {
    std::vector<ExploredState> states;
    bool exitFound = false;
    std::string exitPath;
};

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

// Searches the states that the game's movement rules reach from cell 1 facing north, looking
// every cell up in `maze` as the game does.
MazeExploration exploreMaze(MazeFile& maze);

}  // namespace quarlow
