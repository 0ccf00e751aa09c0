#pragma once

#include <string_view>

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// Rewinds the file and reads items until one begins with the cell's key and ":" or the data
// ends. Gives `maze.recordText`: the matching item, or else the last item read. Fails with
// "No key for the cell" when the cell number cannot be made a key, and with the failures of
// item reading.
const MazeItem& findCellItem(MazeFile& maze, CellId cell);

// The seven fields of a record item, each the value of its columns; a field that the item
// does not reach is 0. Fails with "Type mismatch" as fieldValue does.
CellRecord parseCellRecord(std::string_view item);

// The record of `cell`: the fields of the first item of the file that begins with the cell's
// three-character key and ":" (or of the last item read when there is none), read by a pass
// from the file's first byte. Fails with "No key for the cell" when the cell number cannot be
// made a key, and with the failures of item reading and field values.
CellRecord lookupCell(MazeFile& maze, CellId cell);

}  // namespace quarlow
