#pragma once

#include <string>

#include "failure/failure.h"

namespace quarlow {

// The line standard error gets after "Maze not found. Quitting..." when the maze file at
// `path` (./MAZES/NAME.qrl) could not be opened for `kind`: the program's name, the file
// tried and why, then the names nearest NAME among the mazes of its folder, or else the
// mazes there are. Empty for a kind that opening a file does not give.
std::string mazeNotOpenedLine(const std::string& path, FailureKind kind);

}  // namespace quarlow
