#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/exploration.h"
#include "check/maze_report.h"

namespace quarlow {

// A record that the game uses, as a map of the maze needs it.
struct CheckedCell {
    int cell = 0;
    std::string key;
    std::uint64_t line = 0;
    // None when reading its fields fails.
    std::optional<CellRecord> fields;
};

struct MazeCheck {
    // False when the game refuses the file before play (its first item is not "[MAZE]", or it
    // has none); the reports then hold only that error and the exploration is empty.
    bool headerAccepted = false;
    // Sorted by line, then column; a report's consequences are folded under it.
    std::vector<MazeReport> reports;
    // Reports beyond the first thousand are only counted, by kind (error, warning, note).
    std::array<std::uint64_t, 3> unlisted = {0, 0, 0};
    MazeExploration exploration;
    // The records the game uses, in file order.
    std::vector<CheckedCell> cells;
};

// Reads the maze file at `path` with the game's own maze reader and says what the game will do
// with it. Its memory grows with the number of records, not with the file's size. Fails with
// the open failures of openMazeFile when the file cannot be opened, and with "Path/File access
// error" when reading it fails.
MazeCheck checkMaze(const std::string& path);

// How many reports of each kind a check made (errors, warnings, notes), the unlisted ones
// included. A maze passes the check when it has no error.
std::array<std::uint64_t, 3> reportCounts(const MazeCheck& check);

}  // namespace quarlow
