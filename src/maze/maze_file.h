#pragma once

#include <string>

namespace quarlow {

// The open maze file: a read-only byte source with a read position and an end-of-data
// condition (the physical end of the file or a Ctrl-Z byte).
struct MazeFile;

// Opens an existing file for reading only. Fails with "File not found", "Path not found" or
// "Permission denied".
MazeFile openMazeFile(const std::string& path);

}  // namespace quarlow
