#pragma once

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// The record of `cell`: the fields of the first item of the file that begins with the cell's
// three-character key and ":" (or of the last item read when there is none), read by a pass
// from the file's first byte. Fails with "No key for the cell" when the cell number cannot be
// made a key, and with the failures of item reading and field values.
CellRecord lookupCell(MazeFile& maze, CellId cell);

}  // namespace quarlow
