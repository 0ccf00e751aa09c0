#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quarlow {

// The mazes of a MAZES folder by the names the prompt takes: the file NAME.qrl is the maze
// NAME, and .qrl, the default maze, the name "". Only files (and links to files) count.
// Sorted by name; empty when the folder is missing or cannot be read.
std::vector<std::string> mazeNamesIn(const std::filesystem::path& folder);

// The names among `names` nearest the mistyped `typed`, letter case aside and a ".qrl" typed
// behind the name aside: those within a few edits of it (a letter more, less, changed or two
// swapped counts as one), the nearest first, at most three. Never the default maze's "".
std::vector<std::string> nearestMazeNames(const std::string& typed,
                                          const std::vector<std::string>& names);

}  // namespace quarlow
